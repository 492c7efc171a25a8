/*
 * Records what the logging calls write and compares category and text line by line. Activities
 * form a stack whose top names the category, a shared level decides what gets through, and private
 * text is masked before it reaches the record. Widget supplies real methods for the proem, the
 * prefix that names the running method.
 */
#include "platform/runtime/PNError.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/utilities/TLLogging.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class Widget : public PNObject {
    PN_OBJECT(Widget, PNObject);

public:
    Widget() { TLAuditedLogProem(TLProem::withoutAddress(this)); }
    ~Widget() override { TLAuditedLogProem(TLProem::withoutAddress(this)); }

    std::function<void()> resize(int width) {
        // Captures a bare `this`, so the widget must outlive the returned function.
        return [this, width] { TLAuditedLogProem(this, "width: %d", width); };
    }
};

std::vector<std::string> linesOf(const LogRecorder& log) {
    std::vector<std::string> lines;
    for (const PNLogEntry& entry : log.entries())
        lines.push_back(entry.category + " " + entry.message);
    return lines;
}

} // namespace

TEST(Logging, ActivitiesNestAndAnEndPopsWhateverIsOnTop) {
    const LogRecorder log;
    {
        const TLLogActivity activity("Scrub");
        TLLogBegin("Inner");
        // Ends "Inner" despite the different name, so "inside" is logged under "Scrub" again.
        TLLogEnd("Other");
        TLLog("inside");
    }
    TLAuditedLog("after");
    EXPECT_THAT(linesOf(log), ElementsAre("Telbrin-Scrub --- Telbrin-Scrub ---", "Telbrin-Inner --- Telbrin-Inner ---",
                                          "Telbrin-Inner --- Telbrin-Other ---", "Telbrin-Scrub inside",
                                          "Telbrin-Scrub --- Telbrin-Scrub ---", "Telbrin after"));
}

TEST(Logging, FiltersByLevel) {
    const LogRecorder log;
    TLLogLevel(2, "kept");
    TLAuditedLogLevel(2, "kept");
    TLLogLevel(3, "dropped");
    TLAuditedLogLevel(3, "dropped");
    EXPECT_EQ(log.count("kept"), 2u);

    // At level 0 the ordinary call is dropped, but the one for the user still gets through.
    TLLogging::sharedLogging().setLoggingLevel(0);
    TLLog("dropped");
    TLLogUser("kept");
    EXPECT_EQ(log.count("kept"), 3u);
    EXPECT_EQ(log.count("dropped"), 0u);
    // The logging object is shared, so the level is put back for later tests.
    TLLogging::sharedLogging().setLoggingLevel(2);
}

TEST(Logging, KeepsPrivateTextAndSecretsOfURLsOut) {
    const LogRecorder log;
    PNLog::setShowsPrivateData(false);
    TLLogging::sharedLogging().currentLog().write(PNLogType::Error, "%d%% %@ %{public}@ %s", 5, "a", "b", "c");
    TLLog("the file %@", "diary.mov");
    // Everything up to the last @ before the path is dropped as credentials, so "p@ss" leaves no
    // remainder. The @ in the path stays, the query goes, and the "%@" inside the argument is not
    // expanded.
    TLAuditedLog("%@", "100%@ of <https://ann:p@ss@host/a@b.m3u8?token=1> and rtsp://u:p@cam");
    EXPECT_THAT(linesOf(log), ElementsAre("Telbrin 5% <private> b <private>", "Telbrin <private>",
                                          "Telbrin 100%@ of <https://host/a@b.m3u8> and rtsp://cam"));
}

TEST(Logging, TheProemNamesTheRunningMethod) {
    const LogRecorder log;
    auto widget = PNMake<Widget>();
    // Formatted while the widget is alive, since the expected line contains its address.
    const std::string resized = PNFormat("Telbrin -[Widget (%p) resize] width: 3", widget);
    widget->resize(3)();
    widget.reset();
    EXPECT_THAT(linesOf(log), ElementsAre("Telbrin -[Widget init]", resized, "Telbrin -[Widget dealloc]"));
}

TEST(Logging, LongDescriptionsNestAndHideContents) {
    const auto object = PNMake<PNObject>();
    // The string shows only its type, while the error keeps its domain and code even inside the
    // nested dictionary.
    const PNArray items{"secret", PNDictionary{{"error", PNMake<PNError>("X", 5)}}, nullptr, object};
    EXPECT_EQ(TLLongObjectDesc(items),
              PNFormat("(\n <string>,\n (\n \"error\": <PNError X:5>\n),\n nil,\n <PNObject: %p>\n)", object));
}
