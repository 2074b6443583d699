// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Urls.h"

#include <gmock/gmock.h>

#include <optional>

namespace velarin {

namespace {

struct Address
{
    QString text;
    // As it goes over the wire; null where no address comes out.
    QString expected;
};

void PrintTo(const Address& row, std::ostream* out)
{
    *out << qPrintable(row.text) << " -> " << qPrintable(row.expected);
}

class UrlFromTextTest : public testing::TestWithParam<Address>
{
};

TEST_P(UrlFromTextTest, givesTheAddressThatIsAskedFor)
{
    const std::optional<QUrl> url = urlFromText(GetParam().text);
    EXPECT_EQ(url.has_value(), !GetParam().expected.isNull());
    EXPECT_EQ(url.value_or(QUrl()).toString(QUrl::FullyEncoded), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(AsItStands, UrlFromTextTest,
    testing::Values(
        Address{ QStringLiteral("http://host.it:8000/stream"), QStringLiteral("http://host.it:8000/stream") },
        Address{ QStringLiteral("https://host.it/a?b=c&d=%20#e"), QStringLiteral("https://host.it/a?b=c&d=%20#e") },
        Address{ QStringLiteral("http://host.it/;stream.mp3"), QStringLiteral("http://host.it/;stream.mp3") },
        Address{ QStringLiteral("http://user:word@host.it/a"), QStringLiteral("http://user:word@host.it/a") },
        Address{ QStringLiteral("http://[::1]:8000/a"), QStringLiteral("http://[::1]:8000/a") },
        Address{ QStringLiteral("HTTP://Host.IT/A"), QStringLiteral("http://host.it/A") },
        Address{ QStringLiteral("mailto:qualcuno@host.it"), QStringLiteral("mailto:qualcuno@host.it") },
        // A scheme is all that is asked for; whether the program may open it is another question.
        Address{ QStringLiteral("localhost:8000"), QStringLiteral("localhost:8000") }));

INSTANTIATE_TEST_SUITE_P(Trimmed, UrlFromTextTest,
    testing::Values(Address{ QStringLiteral(" \t http://host.it/a\r\n"), QStringLiteral("http://host.it/a") },
        Address{ QStringLiteral("\u00A0http://host.it/a\u2028"), QStringLiteral("http://host.it/a") }));

INSTANTIATE_TEST_SUITE_P(Rescued, UrlFromTextTest,
    testing::Values(
        Address{ QStringLiteral("http://host.it/la mia radio"), QStringLiteral("http://host.it/la%20mia%20radio") },
        Address{ QStringLiteral("http://host.it/città"), QStringLiteral("http://host.it/citt%C3%A0") },
        Address{ QStringLiteral("http://host.it/\U0001F3B5"), QStringLiteral("http://host.it/%F0%9F%8E%B5") },
        Address{ QStringLiteral("http://host.it/a|b{c}"), QStringLiteral("http://host.it/a%7Cb%7Bc%7D") },
        // What is no address as it stands is not taken for an encoded one.
        Address{ QStringLiteral("http://host.it/a b%20c"), QStringLiteral("http://host.it/a%20b%2520c") },
        Address{ QStringLiteral("http://host.it/a b#c"), QStringLiteral("http://host.it/a%20b%23c") },
        Address{ QStringLiteral("http://host.it/50%"), QStringLiteral("http://host.it/50%25") }));

INSTANTIATE_TEST_SUITE_P(Absent, UrlFromTextTest,
    testing::Values(Address{ QString(), QString() }, Address{ QStringLiteral(" \n "), QString() },
        Address{ QStringLiteral("radio"), QString() }, Address{ QStringLiteral("/a/b"), QString() },
        Address{ QStringLiteral("la mia radio"), QString() }, Address{ QStringLiteral("://host"), QString() },
        Address{ QStringLiteral("due parole:8000"), QString() },
        Address{ QStringLiteral("http://host.it/") + QChar(0xD83C), QString() },
        Address{ QStringLiteral("http://host.it:porta/"), QString() }));

TEST(IsWebAddressTest, httpAndHttpsWithAHostAreWebAddresses)
{
    EXPECT_TRUE(isWebAddress(QUrl(QStringLiteral("http://host.it/a"))));
    EXPECT_TRUE(isWebAddress(QUrl(QStringLiteral("HTTPS://host.it"))));
}

TEST(IsWebAddressTest, everythingElseIsNot)
{
    EXPECT_FALSE(isWebAddress(QUrl()));
    EXPECT_FALSE(isWebAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(isWebAddress(QUrl(QStringLiteral("http:///a"))));
    EXPECT_FALSE(isWebAddress(QUrl(QStringLiteral("http:a"))));
    EXPECT_FALSE(isWebAddress(QUrl(QStringLiteral("ftp://host.it/a"))));
    EXPECT_FALSE(isWebAddress(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(isWebAddress(QUrl(QStringLiteral("//host.it/a"))));
}

}

}
