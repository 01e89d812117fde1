// Reading the addresses users type, and header text beyond ASCII.
#include "platform/mail/omMailAddress.h"
#include "platform/mail/omMailEncoding.h"

#include <gtest/gtest.h>

using namespace ommail;

// For an accepted entry the name and address must match exactly; for a refused one a reason must
// be given.
TEST(MailAddress, ReadsTheFormsUsersTypeAndRefusesTheRest)
{
    // The name and address are compared only when ok is true, so refused rows leave them empty.
    struct Case {
        QString text;
        bool ok;
        QString name, address;
    };
    // Quotes inside a quoted name may be written with a backslash or, when the whole entry is
    // quoted, doubled; both come out as a single quote. A line break is refused because in a mail
    // it would begin a new header line.
    const Case cases[] = {
        {"tech@example.com", true, "", "tech@example.com"},
        {"  <tech@example.com> ", true, "", "tech@example.com"},
        {"Main Office <office@example.com>", true, "Main Office", "office@example.com"},
        {"\"Doe, \\\"JD\\\" Jane\" <jane@example.com>", true, "Doe, \"JD\" Jane", "jane@example.com"},
        // entries as comma texts quote them
        {"\"Main Office <office@example.com>\"", true, "Main Office", "office@example.com"},
        {"\"Doe, \"\"JD\"\" <jd@example.com>\"", true, "Doe, \"JD\"", "jd@example.com"},
        {"\" tech@example.com\"", true, "", "tech@example.com"},
        {"\"Jane\"", false, "", ""},
        {"\"\"", false, "", ""},
        {"", false, "", ""},
        {"tech", false, "", ""},
        {"tech@", false, "", ""},
        {"a@b@example.com", false, "", ""},
        {"two words@example.com", false, "", ""},
        {"Name <not-an-address>", false, "", ""},
        {"Name <a@example.com", false, "", ""},
        {"a@example.com\r\nBcc: b@example.com", false, "", ""},
    };
    for (const Case &c : cases) {
        // New for each row, so nothing read from an earlier entry can pass for this one's.
        Address a;
        QString error;
        EXPECT_EQ(parseAddress(c.text, &a, &error), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(a.name, c.name) << c.text.toStdString();
            EXPECT_EQ(a.address, c.address) << c.text.toStdString();
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.text.toStdString();
        }
    }
}

TEST(MailAddress, SplitsListsOnlyOutsideQuotesAndBrackets)
{
    // Commas and semicolons both separate; blanks around entries go, and empty entries are
    // skipped.
    EXPECT_EQ(splitAddressList("a@x.org, b@x.org;c@x.org ,, ; "), (QStringList{"a@x.org", "b@x.org", "c@x.org"}));
    // The semicolon is inside quotes and the comma inside angle brackets, so neither separates.
    EXPECT_EQ(splitAddressList("\"Doe; Jane\" <j@x.org>, <odd,name@x.org>"),
              (QStringList{"\"Doe; Jane\" <j@x.org>", "<odd,name@x.org>"}));
    EXPECT_TRUE(splitAddressList("  ").isEmpty());
}

TEST(MailEncoding, NonAsciiTextBecomesShortEncodedWordsWithoutSplittingCharacters)
{
    EXPECT_EQ(encodeUnstructured("Plain subject"), QByteArray("Plain subject"));
    // 48 characters of three bytes each are 144 bytes, or 192 in base64, too long for one encoded
    // word.
    const QString text = QString(QStringLiteral("這是一條測試消息")).repeated(6);
    const QByteArray encoded = encodeUnstructured(text);
    QByteArray decoded;
    for (const QByteArray &line : encoded.split('\n')) {
        // Removes the blank that starts a continued line, and the carriage return.
        const QByteArray word = line.trimmed();
        // The longest encoded word that the mail standard, RFC 2047, allows.
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // The opening takes 10 characters and the closing 2, hence 12 fewer than the whole.
        const QByteArray piece = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        // Each word is decoded alone: a character cut in two would show as a replacement
        // character.
        EXPECT_FALSE(QString::fromUtf8(piece).contains(QChar::ReplacementCharacter));
        decoded += piece;
    }
    EXPECT_EQ(QString::fromUtf8(decoded), text);
    // Text that merely looks encoded is encoded, so readers do not decode it.
    EXPECT_TRUE(encodeUnstructured("=?UTF-8?B?SGk=?=").startsWith("=?UTF-8?B?"));
    // ASCII names are quoted rather than encoded, with inner quotes escaped.
    EXPECT_EQ(encodePhrase("Doe, \"JD\""), QByteArray("\"Doe, \\\"JD\\\"\""));
}
