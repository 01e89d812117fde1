#pragma once
// Encrypted settings values and the character scrambler.
//
// Current format: "ENCRYPTED|" + Base64 of AES-256-CBC (PKCS#7) over the
// UTF-8 text. The key is the first 16 characters of the key text (without
// "-", lower case) as UTF-16LE bytes, the IV the first 8 characters of
// GlobalRecord.IV likewise. Base64 line breaks are ignored when reading;
// EncryptValue writes the Base64 on one line so that every value fits the
// one-line settings file.
//
// Legacy format: Base64 of Blowfish-CFB8 over the UTF-16LE text, keyed with
// the SHA-1 of the legacy key text.
#include <QChar>
#include <QString>

// A value without the prefix comes back unchanged. An empty key text selects
// GlobalRecord.Key. Throws omConfigError when the key or IV text is too
// short, or the value does not decrypt (wrong key, damaged value).
QString DecryptValue(const QString &value, const QString &keyText);
// The counterpart of DecryptValue; an empty text comes back empty. Throws
// omConfigError when the key or IV text is too short.
QString EncryptValue(const QString &text, const QString &keyText);

// The older settings values; never fails, a wrong key gives meaningless text.
QString BlowfishDecryptText(const QString &value);

// ROT13 on Latin letters, ROT5 on digits, everything else unchanged; its own
// inverse.
QChar Rot18Char(QChar c);
QString Rot18Text(const QString &text);

// Values the build supplies (never log or show them): the IV text used when
// the settings give none, and the password of the older settings layout
// when it names none.
QString DefaultIVText();
QString LegacyDefaultPassword();
