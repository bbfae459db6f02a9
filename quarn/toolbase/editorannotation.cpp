#include "quarn/toolbase/editorannotation.h"

#include <utility>

namespace quarn::toolbase {

EditorAnnotation::EditorAnnotation(std::string group) : m_group(std::move(group)) {}

// Out of line, so that the class's type information lives in this library
// alone and the panels of every module recognise the annotation.
EditorAnnotation::~EditorAnnotation() = default;

} // namespace quarn::toolbase
