#include "fetch/download.hpp"

#include <gtest/gtest.h>

namespace {

// Only http and https with a host are fetched, whatever the letter case;
// everything else is refused before any connection is made.
TEST(Download, OnlyHttpAndHttpsAddresses) {
    for (const char* url : {"https://www.minorplanetcenter.net/iau/MPCORB/CometEls.txt", "http://127.0.0.1:8080/x",
                            "HTTPS://example.org/CometEls.txt", "http://[::1]/CometEls.txt"})
        EXPECT_TRUE(fetch::isFetchableUrl(url)) << url;
    for (const char* url : {"", "file:///etc/passwd", "FILE:///etc/passwd", "ftp://example.org/CometEls.txt",
                            "gopher://example.org/", "dict://127.0.0.1/", "http://",
                            "example.org/CometEls.txt", "/home/ann/CometEls.txt", "javascript:alert(1)"})
        EXPECT_FALSE(fetch::isFetchableUrl(url)) << url;
    fetch::DownloadRequest request;
    request.url = "file:///etc/passwd";
    const auto refused = fetch::download(request);
    ASSERT_TRUE(std::holds_alternative<fetch::DownloadFailure>(refused));
}

// A password in the address never reaches a message; the rest stays as typed.
TEST(Download, ShownAddressesHoldNoPassword) {
    EXPECT_EQ(fetch::shownUrl("https://ann:secret@mirror.example.org/CometEls.txt"),
              "https://ann@mirror.example.org/CometEls.txt");
    EXPECT_EQ(fetch::shownUrl("https://mirror.example.org/CometEls.txt"), "https://mirror.example.org/CometEls.txt");
    EXPECT_EQ(fetch::shownUrl("not an address"), "not an address");
}

// The Last-Modified date as the server writes it, in seconds since 1970
// (Python's email.utils gives 1767463331 for this one).
TEST(Download, HttpDates) {
    EXPECT_EQ(fetch::httpDateSeconds("Sat, 03 Jan 2026 18:02:11 GMT"), 1767463331);
    EXPECT_FALSE(fetch::httpDateSeconds(""));
    EXPECT_FALSE(fetch::httpDateSeconds("yesterday, more or less"));
}

}  // namespace
