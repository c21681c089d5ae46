#pragma once
// Hands a web address to the desktop's default browser.
#include <QString>

// Drops leading and trailing characters of code 32 and below. Returns false,
// and opens nothing, unless what is left is an http or https URL.
bool OpenWebAddress(const QString& address);

// The address as it would be opened: trimmed, and empty unless http or https.
QString WebAddressToOpen(const QString& address);
