// Stored forms kept as parts: the parts always hold the bytes the archive wrote, in order;
// a form written again takes over the earlier form's parts that come out alike at the same
// place, makes one leaf of equal small leaves, and makes a node that only swaps parts of the
// earlier node a node that replaces them.
#include "platform/StoredPart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

using Ref = CStoredPart::Ref;

// A form of rows of records as a writer cuts it: each record a leaf, each row a node.
struct Form {
    std::vector<std::vector<std::vector<BYTE>>> rows;
};

Ref Write(const Form& form, const Ref& previous, std::vector<BYTE>* written = nullptr) {
    CStoredPartWriter writer(previous);
    CArchive& ar = writer.Archive();
    ar << static_cast<int>(form.rows.size());
    if (written) {
        const int count = static_cast<int>(form.rows.size());
        written->insert(written->end(), reinterpret_cast<const BYTE*>(&count),
                        reinterpret_cast<const BYTE*>(&count) + sizeof count);
    }
    writer.Cut();
    for (const auto& row : form.rows) {
        writer.BeginNode();
        for (const auto& record : row) {
            ar.Write(record.data(), static_cast<UINT>(record.size()));
            writer.Cut();
            if (written)
                written->insert(written->end(), record.begin(), record.end());
        }
        writer.EndNode();
    }
    return writer.Finish();
}

std::vector<BYTE> Record(std::initializer_list<int> bytes) {
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// Every part of a form, each once.
void Collect(const CStoredPart* part, std::set<const CStoredPart*>& parts) {
    if (!parts.insert(part).second || part->IsLeaf())
        return;
    for (size_t i = 0; i < part->GetChildCount(); ++i)
        Collect(part->GetChild(i).get(), parts);
}

// A form written again keeps the earlier form's parts where nothing changed: only the changed
// record and the nodes above it are new.
TEST(StoredPart, AFormWrittenAgainTakesOverWhatCameOutAlike) {
    Form form;
    for (int r = 0; r < 4; ++r) {
        form.rows.emplace_back();
        for (int c = 0; c < 5; ++c)
            form.rows.back().push_back(std::vector<BYTE>(40, static_cast<BYTE>(r * 5 + c)));
    }
    std::vector<BYTE> bytes;
    const Ref first = Write(form, Ref(), &bytes);
    EXPECT_EQ(first->Flatten(), bytes);
    EXPECT_EQ(Write(form, first), first) << "nothing changed: the same form";

    form.rows[2][3][7] = 99;
    bytes.clear();
    const Ref second = Write(form, first, &bytes);
    EXPECT_EQ(second->Flatten(), bytes);
    EXPECT_FALSE(CStoredPart::SameBytes(first, second));
    std::set<const CStoredPart*> before;
    Collect(first.get(), before);
    std::set<const CStoredPart*> after;
    Collect(second.get(), after);
    std::vector<const CStoredPart*> fresh;
    for (const CStoredPart* part : after) {
        if (!before.count(part))
            fresh.push_back(part);
    }
    EXPECT_EQ(fresh.size(), 3u) << "the record, its row and the form";
    std::set<const CStoredPart*> counted;
    Collect(first.get(), counted);
    EXPECT_LT(second->CountHeld(counted), 40 + 3 * sizeof(CStoredPart) + 10 * sizeof(Ref))
        << "less than the record and two nodes of their own";
}

// Small leaves with the same bytes are one leaf within a form, wherever they are.
TEST(StoredPart, EqualSmallLeavesAreOne) {
    Form form;
    for (int r = 0; r < 3; ++r)
        form.rows.push_back({Record({1, 2, 3, 4}), Record({r, 0, 0, 0}), Record({1, 2, 3, 4})});
    const Ref whole = Write(form, Ref());
    EXPECT_EQ(whole->GetChild(1)->GetChild(0), whole->GetChild(3)->GetChild(2));
    EXPECT_FALSE(whole->GetChild(1)->GetChild(1) == whole->GetChild(2)->GetChild(1));
}

// A row whose records change so that each old part becomes one new part everywhere (a table row
// moved down: its position's parts) is the earlier row with those parts replaced; a change
// that does not map one part to one part makes a row of its own children.
TEST(StoredPart, ANodeThatSwapsPartsReplacesThem) {
    const auto row = [](int place) {
        std::vector<std::vector<BYTE>> records;
        for (int c = 0; c < 20; ++c) {
            records.push_back(std::vector<BYTE>(30, static_cast<BYTE>(c)));
            records.push_back(Record({place, 0, 0, 0}));
        }
        return records;
    };
    Form form{{row(1)}};
    Ref earlier = Write(form, Ref());
    // Replacements are made on replacements a few times, then a row is made whole again.
    int replaced = 0;
    for (int place = 2; place < 14; ++place) {
        form.rows[0] = row(place);
        std::vector<BYTE> bytes;
        const Ref moved = Write(form, earlier, &bytes);
        EXPECT_EQ(moved->Flatten(), bytes) << place;
        EXPECT_TRUE(CStoredPart::SameBytes(moved, Write(form, Ref()))) << place;
        std::set<const CStoredPart*> counted;
        Collect(earlier.get(), counted);
        if (moved->CountHeld(counted) < 200)
            ++replaced;
        earlier = moved;
    }
    EXPECT_GE(replaced, 10) << "one replacement per move, not a row";
    // Two of the places move differently: the row is a node of its own children.
    form.rows[0][3] = Record({77, 0, 0, 0});
    std::vector<BYTE> bytes;
    const Ref mixed = Write(form, earlier, &bytes);
    EXPECT_EQ(mixed->Flatten(), bytes);
    std::set<const CStoredPart*> counted;
    Collect(earlier.get(), counted);
    EXPECT_GE(mixed->CountHeld(counted), 40 * sizeof(Ref));
}

// Random forms written over one another, with random changes, cuts and runs kept with
// PartsSince: every form holds exactly the bytes written, and two forms are alike exactly when
// their bytes are.
TEST(StoredPart, RandomFormsHoldTheirBytes) {
    std::mt19937 random(20261217);
    const auto draw = [&random](int n) { return static_cast<int>(random() % n); };
    Form form;
    for (int r = 0; r < 6; ++r) {
        form.rows.emplace_back();
        for (int c = 0; c < 8; ++c)
            form.rows.back().push_back(std::vector<BYTE>(1 + draw(30), static_cast<BYTE>(draw(4))));
    }
    Ref previous;
    std::vector<BYTE> previousBytes;
    std::vector<Ref> kept;
    for (int round = 0; round < 300; ++round) {
        auto& record = form.rows[draw(6)][draw(8)];
        switch (draw(4)) {
        case 0:
            record[draw(static_cast<int>(record.size()))] = static_cast<BYTE>(draw(4));
            break;
        case 1:
            record.push_back(static_cast<BYTE>(draw(4)));
            break;
        case 2:
            if (record.size() > 1)
                record.pop_back();
            break;
        default:
            break;
        }
        std::vector<BYTE> bytes;
        const Ref current = Write(form, draw(5) ? previous : Ref(), &bytes);
        ASSERT_EQ(current->Flatten(), bytes) << round;
        EXPECT_EQ(CStoredPart::SameBytes(current, previous), bytes == previousBytes) << round;
        // A run of parts kept and appended again gives its bytes back.
        CStoredPartWriter writer{Ref()};
        const size_t mark = writer.Mark();
        writer.Append(current);
        writer.Archive() << 5;
        const Ref run = writer.PartsSince(mark);
        CStoredPartWriter again{Ref()};
        again.AppendParts(run);
        std::vector<BYTE> expected = bytes;
        const int five = 5;
        expected.insert(expected.end(), reinterpret_cast<const BYTE*>(&five),
                        reinterpret_cast<const BYTE*>(&five) + sizeof five);
        EXPECT_EQ(again.Finish()->Flatten(), expected) << round;
        kept.push_back(current);
        previous = current;
        previousBytes = std::move(bytes);
    }
}

} // namespace
