#pragma once

#include <string_view>

// What a match screen shows over the match when it cannot go on: the reason
// and how to leave, on a dark band across the middle of the screen.
void drawFailureNotice(std::string_view reason);

// The reasons the match scenes give.
namespace failurenotice {
constexpr std::string_view kCannotConnect = "サーバに接続できません";
constexpr std::string_view kConnectionLost = "サーバとの接続が切れました";
constexpr std::string_view kUnreadableReplay = "リプレイを読み込めません";
// Followed by the word of the forfeit in parentheses, e.g. "(time)".
constexpr std::string_view kOpponentProgramForfeited = "相手のプログラムが反則負けしました";
}  // namespace failurenotice
