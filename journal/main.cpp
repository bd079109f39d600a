/*
 * Passes the command line to HarbelindProject and exits with its result.
 */
#include "journal/HarbelindProject.hpp"

int main(int argc, char* argv[]) {
    return HarbelindProject(argc, argv);
}
