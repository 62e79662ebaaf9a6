/*
 * Holds one process-wide table of reflected types, filled by the registration macros during static
 * initialisation and then searched by name or by C++ type. The types vector owns the entries and
 * the three maps point into them; nothing is removed, so returned pointers stay good while the
 * store lives.
 */
#include "engine/core/TypeRegistry.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {

struct Store {
    std::vector<std::unique_ptr<TypeRegistry::TypeInfo>> types;
    std::map<std::string, TypeRegistry::TypeInfo*, std::less<>> byFull;
    std::map<std::string, std::vector<TypeRegistry::TypeInfo*>, std::less<>> byShort;
    std::map<std::type_index, TypeRegistry::TypeInfo*> byType;
};

// Built on first use, because registrations run from static initialisers in several source files,
// whose relative order is not fixed.
Store& TheStore() {
    static Store store;
    return store;
}

std::string Normalise(std::string_view name) {
    // Accept "A.B.C" as "A::B::C" and drop a leading "::".
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '.') {
            out += "::";
        } else {
            out += name[i];
        }
    }
    // Runs after the dots are replaced, so ".A.B" also ends as "A::B".
    if (out.rfind("::", 0) == 0) out.erase(0, 2);
    return out;
}

}  // namespace

std::string TypeRegistry::ShortName(std::string_view fullName) {
    std::string n = Normalise(fullName);
    auto pos = n.rfind("::");
    return pos == std::string::npos ? n : n.substr(pos + 2);
}

bool TypeRegistry::Add(Kind kind, std::string fullName, std::type_index type,
                       std::function<std::unique_ptr<Component>()> createComponent,
                       std::function<std::shared_ptr<ScriptableObject>()> createSettings) {
    Store& s = TheStore();
    fullName = Normalise(fullName);
    // Checked before any container changes, so a refused type leaves no partial entry.
    if (s.byFull.count(fullName) != 0 || s.byType.count(type) != 0) {
        throw std::logic_error("TypeRegistry: type registered twice: " + fullName);
    }
    auto info = std::make_unique<TypeInfo>(
        TypeInfo{kind, fullName, ShortName(fullName), type, std::move(createComponent), std::move(createSettings)});
    // Stays valid when the vector grows, since only the owning pointers move.
    TypeInfo* raw = info.get();
    s.types.push_back(std::move(info));
    s.byFull[raw->fullName] = raw;
    s.byShort[raw->shortName].push_back(raw);
    s.byType.emplace(type, raw);
    return true;
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(std::string_view name) {
    Store& s = TheStore();
    std::string n = Normalise(name);
    if (auto it = s.byFull.find(n); it != s.byFull.end()) return it->second;
    // A partly qualified name such as "Util::Foo" must match in full and is not tried as a short
    // name. A short name shared by two types gives null rather than a pick.
    if (n.find("::") == std::string::npos) {
        if (auto it = s.byShort.find(n); it != s.byShort.end() && it->second.size() == 1) return it->second.front();
    }
    return nullptr;
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(std::type_index type) {
    Store& s = TheStore();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

// Lists the types in registration order.
std::vector<const TypeRegistry::TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : TheStore().types) out.push_back(t.get());
    return out;
}

}  // namespace engine
