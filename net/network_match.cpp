#include "net/network_match.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/outside_text.h"
#include "engine/groups.h"
#include "engine/match_media.h"
#include "engine/steering.h"
#include "protocol/protocol.h"
#include "replay/replay_file.h"

namespace {

constexpr int32_t kKeepAliveIntervalMs = 20000;

// The pass sent for a turn in which the local chain is still running.
constexpr Action kChainPass{0, 3, 0};

void sendConfirmed(NetworkMatch& match, const PlayerControl& control) {
  match.connection.sendAction(control.flag, control.column, control.rotation);
  match.connection.sendReady();
  match.inputOpen = false;
  match.confirmed = true;
}

// Player 1's control holds the Action the local player confirmed; the
// opponent's is the one last received.
void stepTurnWithEnemyAction(NetworkMatch& match, GameState& game) {
  setControlAction(game.controls[1], match.pendingEnemyAction);
  stepTurn(game);
}

void onMatchingEstablished(NetworkMatch& match) {
  logPrintf("matching成立通知受信\n");
  match.matchingEstablished = true;
  match.connection.sendReady();
  match.inputOpen = true;
  playSound(Sound::Match);
}

void onTurnStart(NetworkMatch& match, GameState& game) {
  logPrintf("ターン開始通知受信\n");
  if (match.firstTurnPending) {
    // Resolves nothing; a move confirmed before it stays the move of turn 1.
    match.firstTurnPending = false;
    match.inputOpen = !match.confirmed;
    return;
  }
  match.inputOpen = true;
  match.confirmed = false;
  stepTurnWithEnemyAction(match, game);
  if (hasGroup(game.core, 0)) {
    setControlAction(game.controls[0], kChainPass);
    sendConfirmed(match, game.controls[0]);
  }
}

// A match that never began has no end to take: a server that ends it at
// once would otherwise have a replay saved for every connection.
void onGameEndHeader(NetworkMatch& match) {
  if (match.matchingEstablished) return;
  match.connection.loseConnection("error:matching成立前にゲーム終了時情報を受信");
}

// The connection logs each one that it skips.
void onUndefinedMessage(NetworkMatch& match) {
  if (++match.undefinedMessages <= kMaxUndefinedMessages) return;
  match.connection.loseConnection("error:未定義のメッセージが" +
                                  std::to_string(kMaxUndefinedMessages) + "個を超えた");
}

void onHeader(NetworkMatch& match, GameState& game, const uint8_t* unit) {
  switch (signedByte(unit[0])) {
    case static_cast<int32_t>(ServerMessage::MatchingEstablished):
      onMatchingEstablished(match);
      break;
    case static_cast<int32_t>(ServerMessage::TurnStart):
      onTurnStart(match, game);
      break;
    case static_cast<int32_t>(ServerMessage::GameEnd):
      onGameEndHeader(match);
      break;
    default:
      // The body, if any, comes in its own phase.
      if (!serverBodySize(unit[0], unit[1])) onUndefinedMessage(match);
      break;
  }
}

// Names are raw bytes up to the first zero.
std::string_view nameOf(const uint8_t* unit, int32_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(unit), size);
  return bytes.substr(0, bytes.find('\0'));
}

// A name longer than the server may send is cut at a character boundary, to
// what the log line and the player's name hold. The name is kept as it came;
// only the log line escapes it.
void onOpponentName(GameState& game, const uint8_t* unit, int32_t size) {
  const std::string_view name = nameOf(unit, size);
  logPrintf("対戦相手名受信:%s\n",
            escapedForLog(cutAtCharacter(name, kMaxOpponentNameBytes)).c_str());
  setControlName(game.controls[1], cutAtCharacter(name, kNameCapacity));
}

void onNextTable(NetworkMatch& match, GameState& game, const uint8_t* unit) {
  logPrintf("Nextテーブル受信\n");
  std::array<Pair, NextTable::kSize> entries;
  for (int32_t i = 0; i < NextTable::kSize; ++i) {
    entries[i] = {signedByte(unit[2 * i]), signedByte(unit[2 * i + 1])};
  }
  const NextTable table(entries);
  if (!isValidNextTable(table)) {
    match.connection.loseConnection("error:Nextテーブルに範囲外の色");
    return;
  }
  setNextTable(game.core, table);
  match.nextTableReceived = true;
}

void onOjamaTable(NetworkMatch& match, GameState& game, const uint8_t* unit) {
  logPrintf("おじゃまテーブル受信\n");
  OjamaTable table;
  std::transform(unit, unit + kOjamaTableSize, table.begin(), signedByte);
  if (!std::all_of(table.begin(), table.end(), isValidOjamaColumn)) {
    match.connection.loseConnection("error:おじゃまテーブルに範囲外の列");
    return;
  }
  game.core.ojamaTable = table;
}

void onEnemyAction(NetworkMatch& match, const uint8_t* unit) {
  logPrintf("enemy行動通知受信\n");
  match.pendingEnemyAction = {signedByte(unit[0]), signedByte(unit[1]), signedByte(unit[2])};
  playSound(Sound::Notice);
}

void logResult(MatchResult result) {
  switch (result) {
    case MatchResult::Won:
      logPrintf("勝利！\n");
      break;
    case MatchResult::Lost:
      logPrintf("敗北…\n");
      break;
    case MatchResult::Draw:
      logPrintf("引き分け\n");
      break;
  }
}

// The match ends here and so does the connection: whatever the server sends
// after its GameEnd is never read, and the replay is saved once.
void onGameEnd(NetworkMatch& match, GameState& game, const uint8_t* unit) {
  logPrintf("ゲーム終了時情報受信\n");
  const std::optional<MatchResult> result = decodeMatchResult(unit[0]);
  if (!result) {
    match.connection.loseConnection("error:ゲーム終了時情報の結果が不正(" +
                                    std::to_string(signedByte(unit[0])) + ")");
    return;
  }
  match.result = *result;
  logResult(*result);
  stepTurnWithEnemyAction(match, game);
  match.inputOpen = false;
  match.ended = true;
  match.connection.finish();
  saveReplay(game, &match.savedReplayPath);
}

void handleUnit(NetworkMatch& match, GameState& game) {
  const uint8_t* unit = match.connection.unit();
  switch (match.connection.receivePhase()) {
    case ReceivePhase::Header:
      onHeader(match, game, unit);
      break;
    case ReceivePhase::OpponentNameBody:
      onOpponentName(game, unit, match.connection.unitSize());
      break;
    case ReceivePhase::NextTableBody:
      onNextTable(match, game, unit);
      break;
    case ReceivePhase::OjamaTableBody:
      onOjamaTable(match, game, unit);
      break;
    case ReceivePhase::EnemyActionBody:
      onEnemyAction(match, unit);
      break;
    case ReceivePhase::GameEndBody:
      onGameEnd(match, game, unit);
      break;
    default:
      logPrintf("error:未定義の受信phaseに到達\n");
      break;
  }
}

void resetMatch(NetworkMatch& match, GameState& game, uint32_t nowMs) {
  restartMatch(game);
  match.inputOpen = false;
  match.matchingEstablished = false;
  match.firstTurnPending = true;
  match.confirmed = false;
  match.nextTableReceived = false;
  match.undefinedMessages = 0;
  match.ended = false;
  match.result = MatchResult::Draw;
  match.pendingEnemyAction = kUnsetAction;
  match.savedReplayPath.clear();
  match.lastKeepAliveTick = nowMs;
}

// Player 1's name is the nickname as the server received it, so that both
// players' replays carry the same names.
void announce(NetworkMatch& match, GameState& game, const std::string& nickname) {
  setControlName(game.controls[0], match.connection.sendNickname(nickname));
  match.connection.sendRandomMatchRequest();
}

}  // namespace

int32_t startNetworkMatch(NetworkMatch& match, GameState& game, const NetworkSettings& settings,
                          uint32_t nowMs) {
  resetMatch(match, game, nowMs);
  if (match.connection.connectToServer(settings.hostname, settings.port,
                                       settings.connectTimeLimitMs) != 0) {
    return -1;
  }
  announce(match, game, settings.nickname);
  return 0;
}

void beginNetworkMatch(NetworkMatch& match, GameState& game, const NetworkSettings& settings,
                       uint32_t nowMs) {
  resetMatch(match, game, nowMs);
  match.nickname = settings.nickname;
  match.connection.beginConnect(settings.hostname, settings.port, nowMs,
                                settings.connectTimeLimitMs);
}

void advanceConnect(NetworkMatch& match, GameState& game, uint32_t nowMs) {
  if (match.connection.state() != ConnectionState::Connecting) return;
  if (match.connection.pollConnect(nowMs) == ConnectionState::Open) {
    announce(match, game, match.nickname);
  }
}

void pollServer(NetworkMatch& match, GameState& game) {
  match.connection.sendUnsent();
  for (int32_t handled = 0; handled < kMaxUnitsPerPoll && match.connection.receiveUnit();
       ++handled) {
    handleUnit(match, game);
    // A unit that ended the connection is its last: the message it starts
    // is never read, nor logged.
    if (!match.connection.isOpen()) break;
    match.connection.advanceReceive();
  }
  if (!match.connection.isOpen()) match.inputOpen = false;
}

void keepAlive(NetworkMatch& match, uint32_t nowMs) {
  if (static_cast<int32_t>(nowMs - match.lastKeepAliveTick) <= kKeepAliveIntervalMs) return;
  match.connection.sendKeepAlive();
  match.lastKeepAliveTick = nowMs;
}

void confirmMove(NetworkMatch& match, GameState& game, int32_t flag) {
  if (!match.inputOpen) return;
  game.controls[0].flag = flag;
  sendConfirmed(match, game.controls[0]);
}
