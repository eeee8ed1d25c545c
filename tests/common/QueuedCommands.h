// The commands of one type a control queued for the peer from a mark on.
#pragma once

#include "protocol/CommandQueue.h"

#include <vector>

namespace vzxtest {

template <class Command>
std::vector<Command*> QueuedSince(const CCommandQueue* queue, int first) {
    std::vector<Command*> found;
    for (int i = first; i < queue->GetCount(); ++i) {
        if (auto* command = dynamic_cast<Command*>(queue->GetAt(i)))
            found.push_back(command);
    }
    return found;
}

} // namespace vzxtest
