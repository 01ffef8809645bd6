#include "Game/SPlayer.h"

void SPlayer::AttachGame(SGame* owner) {
  game = owner;
  scriptTargetKind = kScriptTargetPlayer;
}
