/*
 * Checks the encryption of settings values, the older Blowfish format and the Rot18 scrambling.
 * The fixture puts the test key and IV into GlobalRecord, from which EncryptValue and DecryptValue
 * take them when the key argument is blank. Fixed encrypted texts pin the stored format, and round
 * trips cover longer and non-ASCII texts. Tests that change the record's key or IV affect the
 * calls after them.
 */
#include "tests/common/omCommonTestSupport.h"

#include "common/omBuildSettings.h"
#include "common/omConfigError.h"
#include "common/omSysUtils.h"

using omtest::kTestIV;
using omtest::kTestKey;

class ValueCrypt : public omtest::CommonTest {
protected:
    ValueCrypt()
    {
        GlobalRecord.Key = kTestKey;
        GlobalRecord.IV = kTestIV;
    }
};

TEST_F(ValueCrypt, DecryptsKnownValues)
{
    // Computed with another AES implementation from the same key and IV texts.
    EXPECT_EQ(DecryptValue("ENCRYPTED|tu/V7lSsKf0WK1xLZSnbkQ==", ""), "sa");
    // A key argument of blanks counts as none, so the record's key is used here too.
    EXPECT_EQ(DecryptValue("ENCRYPTED|oucUbU/C+tHtCW68Gds7pA==", "  "), QString::fromUtf8("Pässwörd;{x}"));
    // Base64 in lines, as other writers store it.
    EXPECT_EQ(DecryptValue("ENCRYPTED|8QH7eC6Z0juQJd/M1zW/ROFC0sO0Xs3GpgQVWlPeK4MZMJJoLJ/p5dyfzDunjye6uO2atk03\r\n"
                           "xggZNlNTr6hNLQ==",
                           ""),
              QString(48, 'x'));
}

TEST_F(ValueCrypt, KeyTextForms)
{
    const QString value = "ENCRYPTED|tu/V7lSsKf0WK1xLZSnbkQ==";
    // A GUID-shaped, upper-case key gives the same AES key.
    EXPECT_EQ(DecryptValue(value, "01234567-89AB-CDEF-0123-456789ABCDEF"), "sa");
    // Only the first 16 characters of the key and 8 of the IV count.
    EXPECT_EQ(DecryptValue(value, "0123456789abcdefZZZZ"), "sa");
    // The first 8 characters are those of the test IV; the different rest must not matter.
    GlobalRecord.IV = "k3y9iv0eDIFFERENT";
    EXPECT_EQ(DecryptValue(value, ""), "sa");
}

TEST_F(ValueCrypt, PlainValuesPassUnchanged)
{
    // The marker is exact: lower case does not count, nor does the word without its bar, so such
    // texts are returned as plain values.
    for (const QString v : {"", "plain", "encrypted|tu/V7lSsKf0WK1xLZSnbkQ==", "ENCRYPTED"})
        EXPECT_EQ(DecryptValue(v, ""), v);
    GlobalRecord.Key.clear();  // no key needed for a plain value
    EXPECT_EQ(DecryptValue("plain", ""), "plain");
}

TEST_F(ValueCrypt, EncryptRoundTripsOnOneLine)
{
    EXPECT_EQ(EncryptValue("", ""), "");
    EXPECT_EQ(EncryptValue("sa", ""), "ENCRYPTED|tu/V7lSsKf0WK1xLZSnbkQ==");
    const QString v47 = EncryptValue(QString(47, 'a'), "");
    // Padding adds at least one byte: 47 become 48, which Base64 turns into 64 characters. The 10
    // are the marker ENCRYPTED with its bar.
    EXPECT_EQ(v47.size(), 10 + 64);
    const QString v48 = EncryptValue(QString(48, 'x'), "");
    // A full 48 bytes gain another block of 16, and 64 bytes need 22 groups of 4 Base64
    // characters, which makes 88.
    EXPECT_EQ(v48.size(), 10 + 88);
    EXPECT_FALSE(v48.contains('\n'));  // fits the one-line settings file
    for (const QString &text : {QString(48, 'x'), QString::fromUtf8("Ünïcode ☃ ;{}="), QString(500, 'p')})
        EXPECT_EQ(DecryptValue(EncryptValue(text, ""), ""), text);
    EXPECT_EQ(DecryptValue(EncryptValue("other", "fedcba9876543210"), "fedcba9876543210"), "other");
}

TEST_F(ValueCrypt, ConfigurationErrors)
{
    const QString value = "ENCRYPTED|tu/V7lSsKf0WK1xLZSnbkQ==";
    struct Case {
        const char *what;
        QString key, iv, value;
    };
    // Dashes are dropped before a key is measured, so 0123-4567-89ab-cde has 15 characters and is
    // too short. The limits are 16 for the key and 8 for the IV. A wrong key of proper length must
    // raise an error too, rather than return garbled text.
    const Case cases[] = {
        {"no key", "", kTestIV, value},
        {"key of 15", "0123456789abcde", kTestIV, value},
        {"key of 16 only with dashes", "0123-4567-89ab-cde", kTestIV, value},
        {"IV of 7", kTestKey, "k3y9iv0", value},
        {"wrong key", "ffffffffffffffff", kTestIV, value},
        {"damaged Base64", kTestKey, kTestIV, "ENCRYPTED|tu/V7l*Ssf0WK1xLZSnbkQ=="},
        {"damaged length", kTestKey, kTestIV, "ENCRYPTED|tu/V7lSsKf0WK1xL"},
    };
    for (const Case &c : cases) {
        GlobalRecord.Key = c.key;
        GlobalRecord.IV = c.iv;
        EXPECT_THROW(DecryptValue(c.value, ""), omConfigError) << c.what;
    }
    GlobalRecord.Key = "short";
    GlobalRecord.IV = kTestIV;
    // Encrypting checks the key as well, so no value is written that could not be read back.
    EXPECT_THROW(EncryptValue("x", ""), omConfigError);
    try {
        DecryptValue(value, "");
    } catch (const omConfigError &e) {
        EXPECT_TRUE(e.message().contains("16 characters")) << e.what();
    }
}

TEST_F(ValueCrypt, LegacyValues)
{
    if (QStringLiteral(OM_LEGACY_KEY_TEXT) != "LEGACYKEY00000")
        GTEST_SKIP() << "the build sets its own legacy key text";
    // Computed with another Blowfish implementation.
    EXPECT_EQ(BlowfishDecryptText("etrH4LdJuOfZsSA5pOsazsIhypwR6A=="), "legacyLogin");
    EXPECT_EQ(BlowfishDecryptText("Wm2dK45ewuaUNI45jbyI9cmr69UvdOFMAlXITQ=="), "LEGACYHOST\\SQL");
    EXPECT_EQ(BlowfishDecryptText(" "), "");
    // Four Base64 characters give 3 bytes; two of them form one UTF-16 character.
    EXPECT_EQ(BlowfishDecryptText("AAAA").size(), 1);  // 3 bytes: the odd byte is dropped
}

TEST(Rot18, ScramblesLettersAndDigitsOnly)
{
    // Letters move by 13 and digits by 5, each within its own range: A becomes N, Z becomes M, 0
    // becomes 5 and 9 becomes 4. Half of 26 and half of 10 make a second pass restore the text.
    EXPECT_EQ(Rot18Text("AMNZamnz0459"), "NZAMnzam5904");
    const QString mixed = QString::fromUtf8("Key-0123 é€ {x}");
    EXPECT_EQ(Rot18Text(mixed), QString::fromUtf8("Xrl-5678 é€ {k}"));
    EXPECT_EQ(Rot18Text(Rot18Text(mixed)), mixed);
    EXPECT_EQ(Rot18Char('-'), QChar('-'));
}
