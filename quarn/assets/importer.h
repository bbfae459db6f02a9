#pragma once

#include <istream>
#include <memory>
#include <string>

#include "quarn/assets/resourceloader.h"
#include "quarn/core/refcounted.h"
#include "quarn/threads/task.h"

namespace quarn::assets {

// Reads one file format into an object that already exists. Importers are
// resource loaders too, so every format can also make a new resource.
class Importer : public ResourceLoader
{
public:
    Importer();
    ~Importer() override;

    // True when the importer filled the target from the stream.
    virtual bool importInto(std::istream& stream, quarn::core::RefCounted* target) = 0;

    // Fills the target with the first registered importer that succeeds,
    // those listing the extension first; UnknownFileFormatException otherwise.
    static void import(std::istream& stream, quarn::core::RefCounted* target, const std::string& extension);
    // Whether a registered importer claims the extension.
    static bool hasImporterFor(const std::string& extension);
    static void importFromAsset(Asset* asset, quarn::core::RefCounted* target);
    static void importFile(const std::string& fileName, quarn::core::RefCounted* target);
    // With this importer only: no search and no checks.
    bool importFileWith(const std::string& fileName, quarn::core::RefCounted* target);

    quarn::threads::HeavyTask& getProgressTask() { return *m_progressTask; }

private:
    std::unique_ptr<quarn::threads::HeavyTask> m_progressTask;
};

} // namespace quarn::assets
