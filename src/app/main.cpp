// velmora: the game's executable (see GameUsage for its flags).
#include "platform/app/GameLoop.h"

int main(int argc, char** argv) { return vel::RunGame(argc, argv); }
