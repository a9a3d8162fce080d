/*
 * Checks which links and pages Device agrees to open, and that a quit request or recorded link
 * does not carry over from one TestScene to the next. An accepted link returns true and lands in
 * RequestedLinks, so the tests compare the result with that list. Pages need SetDocuments first,
 * and an accepted one is recorded as a file link.
 */
#include "engine/device/Device.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(Device, OnlyPlainHttpAndHttpsLinksAreOpened)
{
    struct Case
    {
        const char* url;
        bool opened;
    };
    // The scheme and host may be in capitals, and a port must be a short number: 443 and 8443
    // pass, "x" and 1234567 do not. A user name before the host, a host that starts with a dash,
    // and a raw space, quote or shell character are each refused.
    const Case cases[] = {
        {"https://example.com/store/app?id=road.crew&hl=en", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM:8443/a/b#top", true},
        {"https://example.com/search?q=%24%28reboot%29", true}, // escaped, so harmless
        {"https://example.com/$(reboot)", false},
        {"https://example.com/`reboot`", false},
        {"https://example.com/;reboot", false},
        {"https://example.com/\"; reboot; \"", false},
        {"https://example.com/'x'", false},
        {"https://example.com/a b", false},
        {"https://example.com/a\nreboot", false},
        {"https://example.com/a\r\n", false},
        {"https://example.com/a|b", false},
        {"https://example.com/<script>", false},
        {"https://-rf/", false},
        {"https:///etc/passwd", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=road.crew", false},
        {"https://good.example:x@evil.example/", false}, // the host is evil.example
        {"https://user@example.com/", false},
        {"https://example.com:443/", true},
        {"https://example.com:x/", false},
        {"https://example.com:1234567/", false},
        {"https://[::1]/", false},
        {"https://example.com/a@b", true}, // an @ in the path names no one
        {"https://example.com\\@evil.example/", false},
        {"--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new scene for each case keeps the counts below at 0 or 1 instead of adding up over the
        // table.
        TestScene t; // headless: links are recorded, not opened
        EXPECT_EQ(Device::OpenLink(c.url), c.opened);
        EXPECT_EQ(Device::RequestedLinks().size(), c.opened ? 1u : 0u);
        // A refusal is logged exactly once, and an accepted link logs no error.
        EXPECT_EQ(t.log.Errors().size(), c.opened ? 0u : 1u);
    }
}

// Only a page inside the game's own documents, by its resolved path: neither
// ".." nor a link in the folder leads to a page elsewhere.
TEST(Device, OnlyAnExistingPageOfTheGamesOwnOpensAsAFileLink)
{
    TempDir dir;
    dir.Write("docs/privacy.html", "<p>What we keep</p>");
    dir.Write("docs/run.sh", "reboot");
    // This page exists inside the folder and is still refused, for the space in its name.
    dir.Write("docs/odd name.html", "<p></p>");
    dir.Write("docs/help/controls.html", "<p>Keys</p>");
    dir.Write("elsewhere/outside.html", "<p>Not ours</p>");
    // The folder's name begins with "docs", so comparing paths as plain text would take this page
    // for one inside it.
    dir.Write("docsextra/page.html", "<p>Not ours either</p>");
    std::filesystem::create_symlink(dir.path / "elsewhere" / "outside.html",
                                    dir.path / "docs" / "outside.html");
    // Through this link docs/more/outside.html reads as a path inside the documents but resolves
    // to the folder elsewhere.
    std::filesystem::create_symlink(dir.path / "elsewhere", dir.path / "docs" / "more");
    struct Case
    {
        std::string file;
        bool opened;
    };
    for (const Case& c :
         {Case{"docs/privacy.html", true}, Case{"docs/../docs/privacy.html", true},
          Case{"docs/help/controls.html", true}, Case{"docs/missing.html", false}, Case{"docs/run.sh", false},
          Case{"docs", false}, Case{"docs/odd name.html", false},
          Case{"docs/../elsewhere/outside.html", false}, Case{"docs/outside.html", false},
          Case{"docs/more/outside.html", false}, Case{"docs/../docsextra/page.html", false}}) {
        SCOPED_TRACE(c.file);
        TestScene t;
        Device::SetDocuments(dir.path / "docs");
        EXPECT_EQ(Device::OpenDocument(dir.path / c.file), c.opened);
        // The link carries the resolved path, so docs/../docs/privacy.html is recorded as
        // docs/privacy.html. The test resolves its own path too, in case the temporary folder is
        // reached through a link.
        if (c.opened)
            EXPECT_EQ(
                Device::RequestedLinks(),
                std::vector<std::string>{"file://" + std::filesystem::canonical(dir.path / c.file).string()});
        else
            EXPECT_TRUE(Device::RequestedLinks().empty());
    }
    TestScene t;
    // The page asked for below exists; it is refused because the documents folder does not.
    Device::SetDocuments(dir.path / "no such folder");
    EXPECT_FALSE(Device::OpenDocument(dir.path / "docs/privacy.html")) << "no documents, no pages";
}

TEST(Device, QuitIsRequestedAndEachRunStartsWithoutIt)
{
    {
        TestScene t;
        EXPECT_FALSE(Device::QuitRequested());
        // Quit only raises a flag to be polled here: the process goes on, and the next line reads
        // it.
        Device::Quit();
        EXPECT_TRUE(Device::QuitRequested());
    }
    // The first scene has ended by now, so a flag still set would have leaked from one run into
    // the next.
    TestScene again;
    EXPECT_FALSE(Device::QuitRequested());
    EXPECT_TRUE(Device::RequestedLinks().empty());
}
