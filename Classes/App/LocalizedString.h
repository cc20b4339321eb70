#pragma once

// The player's text for a key from "share/local/Localized_zh" or "Localized_en", or the
// key itself when there is none. The file is parsed once, at the first lookup; the text
// returned stays valid until PurgeLocalizedStringCache. comment is not used.
const char* LocalizedString(const char* key, const char* comment);

// Empties the table; the next lookup reads the file of the language current then.
void PurgeLocalizedStringCache();
