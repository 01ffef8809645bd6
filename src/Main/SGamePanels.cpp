// The game object's message box, for the states that open one: the drawing itself is the controls'
// (Controls/SPanels).
#include "Controls/SPanels.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"

void SGame::ShowMessageBox(const char* text, int32_t mask, DialogText* body, SMessageBox* box) {
  SPanels::ShowMessageBox(SGameContext(this), text, mask, body, box);
}
