// tacklo-leveldefs: writes the level picker's icon descriptions from the compiled catalogue.
#include <iostream>

#include "LevelDefTool.h"

int main(int argc, char** argv) {
    LevelDefTool tool(TBengine);
    return tool.run(argc, argv, std::cout, std::cerr);
}
