#include "doublestrip/kept_answer.h"

namespace kaq::doublestrip {

KeptAnswer AnswerToKept(const DoneMessage& kept, bool sentAsServed, const Message& message) {
    if (const auto* ack = std::get_if<AckMessage>(&message))
        return ack->Kind == kDone && ack->Token == kept.Token ? KeptAnswer::Taken : KeptAnswer::None;
    if (const auto* stop = std::get_if<StopMessage>(&message)) {
        if (stop->Token != kept.Token) return KeptAnswer::None;
        return sentAsServed ? KeptAnswer::Taken : KeptAnswer::Refused;
    }
    if (const auto* todo = std::get_if<ToDoMessage>(&message))
        return sentAsServed && todo->Master == kept.Master ? KeptAnswer::Taken : KeptAnswer::None;
    return KeptAnswer::None;
}

}  // namespace kaq::doublestrip
