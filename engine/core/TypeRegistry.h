#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class ScriptableObject;

// Reflected types by name: components (created by scene and template
// documents) and settings assets. Names are the C++ names with their
// namespaces ("Velmora::Util::SimpleMouseInput"); a short name (the part after
// the last "::") finds a type too when no other type shares it.
class TypeRegistry {
public:
    enum class Kind { Component, Settings };

    struct TypeInfo {
        Kind kind;
        std::string fullName;
        std::string shortName;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> createComponent;
        std::function<std::shared_ptr<ScriptableObject>()> createSettings;
    };

    template <class T>
    static bool RegisterComponent(std::string fullName) {
        static_assert(std::is_same_v<typename T::ThisClass, T>,
                      "a registered component declares its base with ENGINE_CLASS(Type, Base)");
        return Add(Kind::Component, std::move(fullName), std::type_index(typeid(T)),
                   [] { return std::unique_ptr<Component>(new T()); }, nullptr);
    }
    template <class T>
    static bool RegisterSettings(std::string fullName) {
        return Add(Kind::Settings, std::move(fullName), std::type_index(typeid(T)), nullptr,
                   [] { return std::shared_ptr<ScriptableObject>(new T()); });
    }

    // By full name, or by a short name that is unique.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static std::vector<const TypeInfo*> All();

    static std::string ShortName(std::string_view fullName);

private:
    static bool Add(Kind kind, std::string fullName, std::type_index type,
                    std::function<std::unique_ptr<Component>()> createComponent,
                    std::function<std::shared_ptr<ScriptableObject>()> createSettings);
};

}  // namespace engine

#define ENGINE_CAT_INNER(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT_INNER(a, b)

// In a component's .cpp, at global scope: ENGINE_COMPONENT(Velmora::Util::Foo)
#define ENGINE_COMPONENT(Type)                                                     \
    namespace {                                                                    \
    [[maybe_unused]] const bool ENGINE_CAT(engine_registered_, __LINE__) =         \
        ::engine::TypeRegistry::RegisterComponent<Type>(#Type);                    \
    }

// In a settings asset's .cpp, at global scope: ENGINE_SETTINGS(Velmora::Foo)
#define ENGINE_SETTINGS(Type)                                                      \
    namespace {                                                                    \
    [[maybe_unused]] const bool ENGINE_CAT(engine_registered_, __LINE__) =         \
        ::engine::TypeRegistry::RegisterSettings<Type>(#Type);                     \
    }
