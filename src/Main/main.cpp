/*
 * Hands straight over to ProgramEntry::Run, whose result becomes the process exit code.
 */
#include "Main/ProgramEntry.h"

int main() {
  return ProgramEntry::Run();
}
