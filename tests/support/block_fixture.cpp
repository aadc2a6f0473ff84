#include "block_fixture.h"

#include <stdexcept>
#include <stdlib.h>

std::filesystem::path TTempDir::mkdtempPath(std::string& pattern) {
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}
