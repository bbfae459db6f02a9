/*
 * Carries a save point to and from a chunk stream, with name, progress and position written as
 * properties and the item records as one raw array. Only that array is read back by the code here,
 * through the record layout it was written with.
 */
#include "apps/pebblewick/persistence/savepointserializer.h"

#include <string_view>

#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/serializers.h"

namespace quarn::pebblewick::persistence::serializers {

void SavePointSerializer::serializeImpl(std::ostream& out, const quarn::reflect::Value& value,
                                        quarn::serialize::SaveToken& token, quarn::serialize::Chunk&)
{
    const PersistentSavePoint* savePoint = value.getPointer<const PersistentSavePoint>();
    if (!savePoint)
        return;
    saveProperty(out, value, std::string("name"), token);
    saveProperty(out, value, std::string("playerProgress"), token);
    saveProperty(out, value, std::string("pellixPosition"), token);
    writeArray(out, token, "items", savePoint->getItems(), itemRecordLayout());
}

void SavePointSerializer::loadChunk(std::istream& in, quarn::reflect::Value& value,
                                    quarn::serialize::LoadToken& token, const quarn::serialize::Chunk& chunk)
{
    PersistentSavePoint* savePoint = value.getPointer<PersistentSavePoint>();
    // Chunks of other names are left unread here. An "items" chunk without elements changes
    // nothing either, so the save point keeps the records it had.
    if (!savePoint || std::string_view(chunk.name) != "items")
        return;
    if (auto items = readArray<PersistentSavePoint::ItemRecord>(in, token, chunk, itemRecordLayout()))
        savePoint->editItems().swap(*items);
}

} // namespace quarn::pebblewick::persistence::serializers
