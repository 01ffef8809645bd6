#include "Objects/SNpcConversations.h"

void SNpcConversations::Clear() {}
