#include "config/shortcutserializer.h"

ShortcutSerializer::~ShortcutSerializer() = default;
