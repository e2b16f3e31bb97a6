#include "doublestrip/kept_answer.h"

namespace kaq::doublestrip {

KeptAnswer AnswerToKept(const DoneMessage& kept, bool sentAsServed, bool offered, const Message& message) {
    if (const auto* ack = std::get_if<AckMessage>(&message)) {
        if (ack->Token != kept.Token) return KeptAnswer::None;
        if (ack->Kind == kDone) return KeptAnswer::Taken;
        return ack->Kind == kHasBout ? KeptAnswer::AlreadyHas : KeptAnswer::None;
    }
    if (const auto* stop = std::get_if<StopMessage>(&message)) {
        if (stop->Token != kept.Token) return KeptAnswer::None;
        if (sentAsServed) return KeptAnswer::Taken;
        // A master that was never sent the result on this link stops a hand-out of its own.
        return offered ? KeptAnswer::Refused : KeptAnswer::None;
    }
    if (const auto* todo = std::get_if<ToDoMessage>(&message))
        return sentAsServed && todo->Master == kept.Master ? KeptAnswer::Taken : KeptAnswer::None;
    return KeptAnswer::None;
}

}  // namespace kaq::doublestrip
