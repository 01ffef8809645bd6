/*
 * Each request to the sound manager leaves its own name as a note in the call trace.
 */
#include "Core/SSoundManager.h"

#include "Core/CallTrace.h"

void SSoundManager::StopSoundEffects() {
  CallTrace::Note("SSoundManager::StopSoundEffects");
}

void SSoundManager::StopMusic() {
  CallTrace::Note("SSoundManager::StopMusic");
}

void SSoundManager::ResumeOutput() {
  CallTrace::Note("SSoundManager::ResumeOutput");
}
