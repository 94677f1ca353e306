// Frostkeld: a picture-swap puzzle. The entry point builds one game and runs it.
#include "frame/run.h"

int main(int argc, char** argv) { return frame::Run(argc, argv); }
