#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Asset;
class Object;

// What a document's references resolve against while it is read or written.
// Documents from files use ids and resource paths only; copies made by
// Instantiate also carry tables of outside objects and of assets by index.
struct DocumentContext {
    std::string file;  // for error messages
    std::unordered_map<std::int64_t, Object*> objectsById;
    std::unordered_map<std::int64_t, std::int64_t> idsByInstance;  // writer: instance id -> document id
    bool inMemory = false;  // allow the two tables below
    std::vector<Object*> externals;
    std::vector<std::shared_ptr<Asset>> assets;
    std::vector<std::string> warnings;
};

}  // namespace engine
