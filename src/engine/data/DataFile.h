#pragma once
#include <functional>
#include <string>

#include "engine/data/Json.h"

namespace engine {

// One JSON file of the data folder, read the one safe way: a regular file of at most 1 MB,
// parsed with a depth bound, its shape checked before anything is taken from it. A file that
// fails any of this is kept aside (see KeepAside) and logged once; the caller goes on with its
// defaults. When it could not be moved, `blocked` says so: writing the file would destroy it.
struct DataFileRead {
    enum class Outcome { Missing, Read, Unreadable } outcome = Outcome::Missing;
    Json json;            // Read: the checked value
    std::string reason;   // Unreadable: why
    std::string keptAs;   // Unreadable: where the file went
    bool blocked = false; // Unreadable and still in its place
};

// `check` says whether the parsed value has the right shape, with a reason when not.
using JsonCheck = std::function<bool(const Json& value, std::string& reason)>;
DataFileRead ReadDataFile(const std::string& path, const std::string& what, const JsonCheck& check);

// A value as an int when it is a JSON integer in the int range.
bool JsonInt(const Json& value, int& out);

}  // namespace engine
