#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "display/label_view.h"
#include "display/live_spot_processor.h"
#include "display/tab_panes.h"
#include "sources/console_view.h"
#include "sources/line_assembler.h"
#include "sources/numbered_log.h"
#include "sources/telnet_settings.h"

namespace velkaro {

// Where the login reply goes: the telnet connection, when there is one.
class LineSender {
public:
    virtual ~LineSender() = default;
    virtual void SendLine(std::string_view text) = 0;
};

// Responsible for what the cluster sends, line by line: it answers the login request with
// the call sign, hands every spot line on to live processing once, whole, wherever the
// chunk boundaries fell, and shows the banner and the "Connected to" status on a prompt.
// Socket bytes and recorded file lines take the same way. Lines that arrive while one is
// being handled (from an event loop run inside it, such as a message box) wait their turn
// and are handled, in order, before the outer call returns.
class TelnetChunkProcessor {
public:
    TelnetChunkProcessor(LiveSpotProcessor& live, TabPanes& panes, LabelView& status, LabelView& activity,
                         ConsoleView& console);

    void SetSettings(TelnetSettings settings) { settings_ = std::move(settings); }
    // Without a sender (no connection) a login request cannot be answered.
    void SetLineSender(LineSender* sender) { sender_ = sender; }

    // Bytes as the socket delivered them.
    void ProcessTelnetChunk(std::string_view bytes);
    // The stream has ended: a last line without its end is handled as it stands.
    void EndOfStream();
    // One line of a recorded file, without its line end.
    void ProcessRecordedLine(std::string_view bytes);

    // True while a line is being handled.
    bool Busy() const { return handling_; }
    const NumberedLog& SpotHistory() const { return spotHistory_; }
    NumberedLog& SpotHistory() { return spotHistory_; }

private:
    struct PendingLine {
        std::string Text;
        bool LoginAnswered = false; // answered already while its end was still missing
    };

    void HandlePendingLines();
    void HandleLine(const PendingLine& line);
    void HandleSpot(const std::string& line);
    void ShowBanner(const std::string& prompt);
    void AnswerLogin();

    LiveSpotProcessor& live_;
    TabPanes& panes_;
    LabelView& status_;
    LabelView& activity_;
    ConsoleView& console_;
    LineSender* sender_ = nullptr;
    TelnetSettings settings_;

    LineAssembler assembler_;
    bool partialLoginAnswered_ = false;
    std::deque<PendingLine> pending_;
    bool handling_ = false;
    NumberedLog spotHistory_{SpotHistoryLimit, SpotHistoryByteLimit};
};

// A login request: "login:" in a line that is not a spot line (a spot's comment is free text).
bool IsLoginRequest(std::string_view line);
// The cluster's prompt: a line ending in ">" CR LF.
bool IsPrompt(std::string_view line);

} // namespace velkaro
