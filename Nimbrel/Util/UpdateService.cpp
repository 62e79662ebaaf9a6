#include "Nimbrel/Util/UpdateService.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::UpdateService)

namespace Velmora::Util {

namespace {
std::int32_t g_lastKey = 0;  // process-wide: keys of an earlier engine are never issued again
}  // namespace

// The jobs of one engine. Entries are heap records in insertion order, so a
// record stays put while its routine runs even if the list grows; removed
// records are only marked and are freed outside a pass.
class UpdateService::JobTable : public engine::EngineService {
public:
    struct Entry {
        int key;
        engine::Routine job;
        Callback callback;
        bool alive = true;
    };

    JobTable() { current_ = this; }

    // Freeing a routine may run code that stops other jobs: the table is empty
    // and no longer current before the first one goes.
    ~JobTable() override {
        if (current_ == this) current_ = nullptr;
        std::vector<std::unique_ptr<Entry>> entries = std::move(entries_);
        entries_.clear();
        index_.clear();
        ++passDepth_;
        entries.clear();
    }

    static JobTable& Of(engine::Engine& engine) { return engine.GetService<JobTable>(); }
    // The table of the running engine, if it has one (one engine runs at a time).
    static JobTable* Find() { return current_; }

    int NextKey() {
        do {
            g_lastKey = g_lastKey == INT32_MAX ? 1 : g_lastKey + 1;
        } while (index_.count(g_lastKey) != 0);
        return g_lastKey;
    }

    void Add(int key, engine::Routine job, Callback callback) {
        entries_.push_back(std::make_unique<Entry>(Entry{key, std::move(job), std::move(callback)}));
        index_.emplace(key, entries_.back().get());
    }

    bool Contains(int key) const { return index_.count(key) != 0; }

    bool Remove(int key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        Kill(*it->second);
        return true;
    }

    void Step() {
        CompactIfIdle();
        const std::size_t n = entries_.size();
        if (n == 0) return;
        ++passDepth_;
        for (std::size_t i = 0; i < n; ++i) {
            Entry* e = entries_[i].get();
            if (!e->alive) continue;
            bool more = false;
            try {
                more = e->job.MoveNext();
            } catch (...) {
                engine::Debug::LogException(std::current_exception());
                if (e->alive) Kill(*e);
                continue;
            }
            // Removed by its own step (or by anything it called): no callback.
            if (!e->alive || more) continue;
            Callback callback = std::move(e->callback);
            const int key = e->key;
            Kill(*e);
            if (!callback) continue;
            try {
                callback(key);
            } catch (...) {
                engine::Debug::LogException(std::current_exception());
            }
        }
        --passDepth_;
        CompactIfIdle();
    }

    engine::Ref<UpdateService> instance;

private:
    void Kill(Entry& e) {
        e.alive = false;
        index_.erase(e.key);
        ++dead_;
    }

    // Frees removed records (and their routines) unless a pass is stepping them.
    // A routine's destruction may add or remove jobs: the list is whole again
    // before any is destroyed.
    void CompactIfIdle() {
        if (passDepth_ > 0 || compacting_ || dead_ == 0) return;
        compacting_ = true;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->alive) std::swap(entries_[kept++], entries_[i]);
        }
        for (std::size_t i = kept; i < entries_.size(); ++i) graveyard_.push_back(std::move(entries_[i]));
        entries_.resize(kept);
        dead_ = 0;
        graveyard_.clear();
        compacting_ = false;
    }

    static inline JobTable* current_ = nullptr;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<int, Entry*> index_;
    std::vector<std::unique_ptr<Entry>> graveyard_;
    std::size_t dead_ = 0;
    int passDepth_ = 0;
    bool compacting_ = false;
};

int UpdateService::AddJob(engine::Routine job, Callback callback) {
    if (!job.Valid()) throw std::invalid_argument("UpdateService : job is null");
    engine::Engine& engine = engine::Engine::Current();
    JobTable& table = JobTable::Of(engine);
    if (!table.instance) {
        engine::GameObject* go = engine::GameObject::Create("UpdateService");
        engine::Object::DontDestroyOnLoad(go);
        table.instance = go->AddComponent<UpdateService>();
    }
    const int key = table.NextKey();
    if (!job.MoveNext()) {
        if (callback) callback(key);
        return key;
    }
    table.Add(key, std::move(job), std::move(callback));
    return key;
}

bool UpdateService::ContainsJob(int key) {
    const JobTable* table = JobTable::Find();
    return table != nullptr && table->Contains(key);
}

bool UpdateService::RemoveJob(int key) {
    JobTable* table = JobTable::Find();
    return table != nullptr && table->Remove(key);
}

UpdateService* UpdateService::Instance() {
    const JobTable* table = JobTable::Find();
    return table != nullptr ? table->instance.get() : nullptr;
}

void UpdateService::Awake() {
    JobTable& table = JobTable::Of(engine::Engine::Current());
    if (table.instance && table.instance.get() != this) {
        Destroy(this);
        return;
    }
    table.instance = this;
    DontDestroyOnLoad(gameObject());
}

void UpdateService::OnDestroy() {
    // The jobs stay and resume under the next instance.
    JobTable* table = JobTable::Find();
    if (table != nullptr && table->instance.get() == this) table->instance.Reset();
}

void UpdateService::Update() {
    JobTable* table = JobTable::Find();
    if (table == nullptr || table->instance.get() != this) return;
    table->Step();
}

}  // namespace Velmora::Util
