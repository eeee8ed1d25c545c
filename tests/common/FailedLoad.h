// The check every stored form with a golden record goes through: a load that fails must leave
// the object exactly as it was. Every truncation of the record and a set of corrupted copies
// are loaded into a non-empty object; whenever the load raises CArchiveException, the object's
// stored form must be the one it had before. A load that succeeds (a corruption that happens
// to be valid) starts the next attempt from a fresh object.
//
//     vzxtest::StoredForm<CInkStrokeList> form{
//         [&] { return ListWithOneStroke(doc); },                 // non-empty, unlike the record
//         [](CInkStrokeList& l, CArchive& ar) { l.Load(ar); },
//         [](CInkStrokeList& l, CArchive& ar) { l.Store(ar); }};
//     vzxtest::ExpectFailedLoadsChangeNothing(form, golden);
#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vzxtest {

template <typename T>
struct StoredForm {
    // A fresh object whose content differs from the golden record's.
    std::function<std::unique_ptr<T>()> make;
    std::function<void(T&, CArchive&)> load;
    std::function<void(T&, CArchive&)> store;
};

// Copies of the record with one byte replaced by 0x00, 0xFF, its complement or its successor.
std::vector<Bytes> CorruptedCopies(const Bytes& golden);

template <typename T>
void ExpectFailedLoadsChangeNothing(const StoredForm<T>& form, const Bytes& golden) {
    std::unique_ptr<T> object = form.make();
    const auto storedForm = [&] {
        return StoreBytes([&](CArchive& ar) { form.store(*object, ar); });
    };
    Bytes before = storedForm();
    int reported = 0;
    const auto report = [&](const std::string& what, const Bytes& input) {
        if (++reported <= 5)
            ADD_FAILURE() << what << "; input: " << Hex(input);
    };
    // Loads input; TRUE when the load succeeded.
    const auto attempt = [&](const Bytes& input, const std::string& what) {
        try {
            LoadBytes(input, [&](CArchive& ar) { form.load(*object, ar); });
        } catch (const CArchiveException&) {
            if (storedForm() != before)
                report(what + " failed to load but changed the object", input);
            return false;
        }
        object = form.make();
        before = storedForm();
        return true;
    };
    for (size_t length = 0; length < golden.size(); ++length) {
        const Bytes cut(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(length));
        if (attempt(cut, "the record cut to " + std::to_string(length) + " bytes"))
            report("the record cut to " + std::to_string(length) + " bytes loaded", cut);
    }
    int index = 0;
    for (const Bytes& copy : CorruptedCopies(golden))
        attempt(copy, "corrupted copy " + std::to_string(index++));
    if (reported > 5)
        ADD_FAILURE() << reported - 5 << " more failed loads not listed";
}

} // namespace vzxtest
