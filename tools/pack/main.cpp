// frostkeld-pack: makes and inspects the game's pack files.
#include <iostream>
#include <string>
#include <vector>

#include "tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return packtool::Run(args, std::cout, std::cerr);
}
