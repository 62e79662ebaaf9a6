/*
 * Checks the order in which a state owner announces a change, leaves the old state and enters the
 * new one. The states and the listener append to one shared list of notes, which is compared as a
 * whole at the end.
 */
#include "Scripts/StateOwner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Declared ahead because NamedState names it as its template argument; Enter needs the full class
// and is defined after it.
class Machine;

// Notes its Enter and Exit; a state told to may switch on from inside Enter.
class NamedState : public StateBase<Machine> {
public:
    NamedState(std::string name, std::vector<std::string>& notes) : _name(std::move(name)), _notes(notes) {}
    const char* Name() const override { return _name.c_str(); }
    void Enter(Machine* owner) override;
    void Exit() override { _notes.push_back("exit " + _name); }
    void Update() override {}

    // Not owned. When null, the state stays current after Enter.
    NamedState* next = nullptr;

private:
    std::string _name;
    std::vector<std::string>& _notes;
};

class Machine : public StateOwner<Machine> {
public:
    using StateOwner<Machine>::SetState;
};

void NamedState::Enter(Machine* owner) {
    _owner = owner;
    _notes.push_back("enter " + _name);
    // Must come last: the nested change calls this state's Exit before Enter returns, so "enter b"
    // has to be noted first.
    if (next != nullptr) owner->SetState(next);
}

TEST(StateOwnerTest, EveryChangeIsToldBeforeItHappensWithTheStatesNames) {
    std::vector<std::string> notes;
    Machine machine;
    const Machine* told = nullptr;
    const auto token = Machine::StateChanged.Add(
        [&](const Machine& owner, const StateBase<Machine>* from, const StateBase<Machine>* to) {
            told = &owner;
            notes.push_back(std::string(from != nullptr ? from->Name() : "none") + " -> " +
                            (to != nullptr ? to->Name() : "none"));
        });
    NamedState a("a", notes), b("b", notes), c("c", notes);
    b.next = &c;  // b moves straight on to c

    machine.SetState(&a);
    machine.SetState(&a);  // already current: nothing, not even told
    machine.SetState(&b);
    machine.SetState(nullptr);
    // The listener refers to locals of this test and must not outlive them.
    Machine::StateChanged.Remove(token);

    EXPECT_EQ(told, &machine);
    EXPECT_EQ(notes, (std::vector<std::string>{"none -> a", "enter a", "a -> b", "exit a", "enter b", "b -> c",
                                               "exit b", "enter c", "c -> none", "exit c"}));
    EXPECT_EQ(machine.CurrentState(), nullptr);
}

}  // namespace
