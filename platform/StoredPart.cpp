/*
 * Keeps serialised bytes as a tree of reference-counted parts that several trees can share.
 * CStoredPartWriter collects output in m_file; Cut turns pending bytes into a leaf, BeginNode and
 * EndNode nest the leaves, and Finish returns the root. Given a previous tree, the writer follows
 * it by position and reuses equal leaves and unchanged nodes, or stores only the changed children
 * in a replacing part. GetChild hides the difference between plain and replacing nodes from
 * readers.
 */
#include "platform/StoredPart.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Leaves up to this size are made once per form for the same bytes.
constexpr size_t kSmallLeaf = 16;

// The leaves of a part in order, read as one run of bytes.
class LeafCursor {
public:
    explicit LeafCursor(const CStoredPart& root) { Descend(&root); }

    bool AtEnd() const { return m_leaf == nullptr; }
    const BYTE* Bytes() const { return m_leaf->GetBytes() + m_offset; }
    size_t Left() const { return m_leaf->GetSize() - m_offset; }
    void Skip(size_t count) {
        m_offset += count;
        if (m_offset == m_leaf->GetSize())
            Next();
    }

private:
    // Goes down to the first leaf, noting on m_path each node passed and the child index taken.
    // Empty leaves are stepped over at once, so a cursor that is not at its end has at least one
    // byte left and the loop in SameRun always advances.
    void Descend(const CStoredPart* part) {
        while (!part->IsLeaf()) {
            m_path.push_back({part, 0});
            part = part->GetChild(0).get();
        }
        m_leaf = part;
        m_offset = 0;
        if (m_leaf->GetSize() == 0)
            Next();
    }
    // Climbs to the nearest node with a child still unread. If there is none, m_leaf stays null,
    // which marks the end.
    void Next() {
        m_leaf = nullptr;
        while (!m_path.empty()) {
            auto& [node, index] = m_path.back();
            if (++index < node->GetChildCount()) {
                // Descend can grow m_path and so invalidate node and index; neither may be used
                // after this call.
                Descend(node->GetChild(index).get());
                return;
            }
            m_path.pop_back();
        }
    }

    std::vector<std::pair<const CStoredPart*, size_t>> m_path;
    const CStoredPart* m_leaf = nullptr;
    size_t m_offset = 0;
};

bool SameRun(const CStoredPart& a, const CStoredPart& b) {
    LeafCursor x(a);
    LeafCursor y(b);
    while (!x.AtEnd() && !y.AtEnd()) {
        // The shorter remainder sets the step, so cuts need not agree: a leaf of 8 bytes against
        // leaves of 3 and 5 is compared as 3, then 5.
        const size_t count = std::min(x.Left(), y.Left());
        if (std::memcmp(x.Bytes(), y.Bytes(), count) != 0)
            return false;
        x.Skip(count);
        y.Skip(count);
    }
    return x.AtEnd() && y.AtEnd();
}

bool SameCuts(const CStoredPart& a, const CStoredPart& b) {
    if (a.GetChildCount() != b.GetChildCount())
        return false;
    for (size_t i = 0; i < a.GetChildCount(); ++i) {
        if (a.GetChild(i)->GetSize() != b.GetChild(i)->GetSize())
            return false;
    }
    return true;
}

bool SameChildren(const CStoredPart& node, const std::vector<CStoredPart::Ref>& children) {
    if (node.IsLeaf() || node.GetChildCount() != children.size())
        return false;
    for (size_t i = 0; i < children.size(); ++i) {
        if (!(node.GetChild(i) == children[i]))
            return false;
    }
    return true;
}

// Replacing nodes are made on one another this many times before a node of its own children
// is made again, so that finding a child stays short.
constexpr uint8_t kMaxReplacingDepth = 8;
// A node that would replace more parts than this is made of its own children.
constexpr size_t kMaxReplacements = 16;

} // namespace

void CStoredPart::Ref::Release() {
    if (m_part && --m_part->m_refs == 0)
        m_part->Destroy();
    m_part = nullptr;
}

// Makes one block with room for the header and extra bytes of payload. The caller must construct
// the payload before the part can be released, because Destroy runs destructors on the number of
// children or replacements recorded in it.
CStoredPart::Ref CStoredPart::Allocate(Kind kind, size_t size, uint32_t count, size_t extra) {
    void* memory = ::operator new(sizeof(CStoredPart) + extra);
    Ref ref(new (memory) CStoredPart(kind, size, count));
    ref.Hold();
    return ref;
}

void CStoredPart::Destroy() {
    if (m_kind == Kind::node) {
        Ref* children = const_cast<Ref*>(Children());
        for (uint32_t i = 0; i < m_count; ++i)
            children[i].~Ref();
    } else if (m_kind == Kind::replacing) {
        // The list goes first, since its length is read from the Replacements record destroyed
        // after it.
        auto* list = const_cast<Replacement*>(ReplacementList());
        for (uint32_t i = 0; i < GetReplacements().count; ++i)
            list[i].~Replacement();
        const_cast<Replacements&>(GetReplacements()).~Replacements();
    }
    this->~CStoredPart();
    ::operator delete(static_cast<void*>(this));
}

CStoredPart::Ref CStoredPart::Leaf(const BYTE* bytes, size_t size) {
    Ref leaf = Allocate(Kind::leaf, size, 0, size);
    if (size)
        std::memcpy(const_cast<BYTE*>(leaf->GetBytes()), bytes, size);
    return leaf;
}

// Collapses trivial groups: no children give an empty leaf and a single child is returned as
// itself, so the result need not be a node.
CStoredPart::Ref CStoredPart::Node(const Ref* children, size_t count) {
    if (count == 0)
        return Leaf(nullptr, 0);
    if (count == 1)
        return children[0];
    return Group(children, count);
}

CStoredPart::Ref CStoredPart::Group(const Ref* children, size_t count) {
    size_t size = 0;
    for (size_t i = 0; i < count; ++i)
        size += children[i]->GetSize();
    Ref node = Allocate(Kind::node, size, static_cast<uint32_t>(count), count * sizeof(Ref));
    Ref* own = const_cast<Ref*>(node->Children());
    for (size_t i = 0; i < count; ++i)
        new (own + i) Ref(children[i]);
    return node;
}

// Expresses children as earlier with some parts exchanged: one changed child among a thousand
// costs one pair instead of a thousand Refs. Returns an empty Ref when this cannot be done, and
// Close then builds a plain node.
CStoredPart::Ref CStoredPart::Replacing(const Ref& earlier, const std::vector<Ref>& children) {
    if (earlier->IsLeaf() || earlier->GetChildCount() != children.size() ||
        earlier->m_depth >= kMaxReplacingDepth)
        return Ref();
    std::vector<Replacement> list;
    const auto find = [&list](const CStoredPart* from) {
        return std::find_if(list.begin(), list.end(),
                            [from](const Replacement& r) { return r.from == from; });
    };
    size_t size = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const CStoredPart* from = earlier->GetChild(i).get();
        const Ref& to = children[i];
        size += to->GetSize();
        if (from == to.get())
            continue;
        // Pairs are keyed by the earlier part, not by position, so a part that occurs several
        // times needs one pair and can have only one substitute.
        const auto found = find(from);
        if (found == list.end() && list.size() == kMaxReplacements)
            return Ref();
        if (found == list.end())
            list.push_back({from, to});
        else if (!(found->to == to))
            return Ref();
    }
    // A part replaced in one place must be replaced wherever it is.
    for (size_t i = 0; i < children.size(); ++i) {
        const CStoredPart* from = earlier->GetChild(i).get();
        // With earlier children A, B, A, the pair A to X describes X, B, X. For X, B, A it would
        // make GetChild return X in the last place too, so the attempt is given up.
        if (from == children[i].get() && find(from) != list.end())
            return Ref();
    }
    if (list.empty())
        return earlier;
    // The count passed here is that of the visible children; the length of the list is kept apart
    // in Replacements.
    Ref node = Allocate(Kind::replacing, size, static_cast<uint32_t>(children.size()),
                        sizeof(Replacements) + list.size() * sizeof(Replacement));
    node.m_part->m_depth = static_cast<uint8_t>(earlier->m_depth + 1);
    new (const_cast<Replacements*>(&node->GetReplacements()))
        Replacements{earlier, static_cast<uint32_t>(list.size())};
    auto* own = const_cast<Replacement*>(node->ReplacementList());
    for (size_t i = 0; i < list.size(); ++i)
        new (own + i) Replacement(std::move(list[i]));
    return node;
}

// index must be below GetChildCount and the part must not be a leaf; neither is checked. A
// replacing part asks earlier, which may itself be replacing, and then exchanges the answer if its
// list names it.
const CStoredPart::Ref& CStoredPart::GetChild(size_t index) const {
    if (m_kind == Kind::node)
        return Children()[index];
    const Replacements& replacements = GetReplacements();
    const Ref& child = replacements.earlier->GetChild(index);
    const Replacement* list = ReplacementList();
    for (uint32_t i = 0; i < replacements.count; ++i) {
        if (list[i].from == child.get())
            return list[i].to;
    }
    return child;
}

// Writes the leaves depth first; out must have room for m_size bytes.
void CStoredPart::CopyTo(BYTE* out) const {
    if (IsLeaf()) {
        if (m_size)
            std::memcpy(out, GetBytes(), m_size);
        return;
    }
    for (size_t i = 0; i < m_count; ++i) {
        const CStoredPart& child = *GetChild(i);
        child.CopyTo(out);
        out += child.GetSize();
    }
}

std::vector<BYTE> CStoredPart::Flatten() const {
    std::vector<BYTE> bytes(m_size);
    CopyTo(bytes.data());
    return bytes;
}

// Tries the cheap answers first: the same part, a null or a different size, then matching
// children. Only leaves and trees cut differently are read through as byte runs.
bool CStoredPart::SameBytes(const Ref& a, const Ref& b) {
    if (a == b)
        return true;
    if (!a || !b || a->GetSize() != b->GetSize())
        return false;
    // Cut alike: child by child, where shared children need no look.
    if (!a->IsLeaf() && !b->IsLeaf() && SameCuts(*a, *b)) {
        // Equal cuts put each pair of children at the same offset, so one unequal pair settles the
        // answer.
        for (size_t i = 0; i < a->GetChildCount(); ++i) {
            if (!SameBytes(a->GetChild(i), b->GetChild(i)))
                return false;
        }
        return true;
    }
    return SameRun(*a, *b);
}

// Adds up the memory of this part and all it refers to. A part already in counted adds 0, so
// passing one set for several roots counts shared parts once.
size_t CStoredPart::CountHeld(std::set<const CStoredPart*>& counted) const {
    if (!counted.insert(this).second)
        return 0;
    switch (m_kind) {
    case Kind::leaf:
        return sizeof(CStoredPart) + m_size;
    case Kind::node: {
        size_t held = sizeof(CStoredPart) + m_count * sizeof(Ref);
        for (size_t i = 0; i < m_count; ++i)
            held += Children()[i]->CountHeld(counted);
        return held;
    }
    case Kind::replacing:
        break;
    }
    const Replacements& replacements = GetReplacements();
    // earlier is counted whole, including children that have been replaced, because it still
    // refers to them.
    size_t held = sizeof(CStoredPart) + sizeof(Replacements) +
                  replacements.count * sizeof(Replacement) +
                  replacements.earlier->CountHeld(counted);
    for (uint32_t i = 0; i < replacements.count; ++i)
        held += ReplacementList()[i].to->CountHeld(counted);
    return held;
}

CStoredPartWriter::CStoredPartWriter(Ref previous)
    : m_archive(&m_file, CArchive::store), m_previous(std::move(previous)) {
    // The root frame points at the member m_previous, not at the parameter, which has been moved
    // from and ends with the constructor.
    m_frames.push_back({{}, m_previous ? &m_previous : nullptr});
}

// Finds the earlier part at the place the next child will take, going by index alone. With two
// children present it gives the third earlier one, so after an insertion the later siblings are
// compared with shifted neighbours.
const CStoredPart::Ref* CStoredPartWriter::PreviousAtNext() const {
    const Frame& frame = m_frames[m_depth];
    if (!frame.previous)
        return nullptr;
    const size_t index = frame.children.size();
    const CStoredPart& previous = **frame.previous;
    // A node of one part was kept as that part.
    if (previous.IsLeaf())
        return index == 0 ? frame.previous : nullptr;
    return index < previous.GetChildCount() ? &previous.GetChild(index) : nullptr;
}

void CStoredPartWriter::Cut() {
    const auto size = static_cast<size_t>(m_file.GetPosition());
    if (size == 0)
        return;
    const BYTE* bytes = m_file.GetBuffer();
    // Rewinding is enough to begin the next run, as its length is taken from the position and not
    // from the file length. The bytes are still read below, so nothing may be written to m_file
    // before the leaf is made.
    m_file.SeekToBegin();
    const Ref* previous = PreviousAtNext();
    if (previous && (*previous)->IsLeaf() && (*previous)->GetSize() == size &&
        std::memcmp((*previous)->GetBytes(), bytes, size) == 0) {
        m_frames[m_depth].children.push_back(*previous);
        return;
    }
    if (size > kSmallLeaf) {
        m_frames[m_depth].children.push_back(CStoredPart::Leaf(bytes, size));
        return;
    }
    Ref& small = m_small[std::string(reinterpret_cast<const char*>(bytes), size)];
    if (!small)
        small = CStoredPart::Leaf(bytes, size);
    m_frames[m_depth].children.push_back(small);
}

void CStoredPartWriter::Append(const Ref& part) {
    // Pending bytes come before part in the stream, so they must become a leaf first.
    Cut();
    m_frames[m_depth].children.push_back(part);
}

// Adds the children of parts instead of parts itself, so they become direct children of the
// current node. A leaf has none and goes in whole.
void CStoredPartWriter::AppendParts(const Ref& parts) {
    if (parts->IsLeaf()) {
        Append(parts);
        return;
    }
    Cut();
    std::vector<Ref>& children = m_frames[m_depth].children;
    for (size_t i = 0; i < parts->GetChildCount(); ++i)
        children.push_back(parts->GetChild(i));
}

void CStoredPartWriter::BeginNode() {
    Cut();
    // Looked up before m_depth changes, since it depends on the parent's frame. The pointer does
    // not lead into m_frames, so growing that vector leaves it valid.
    const Ref* previous = PreviousAtNext();
    if (++m_depth == m_frames.size()) {
        m_frames.push_back({{}, previous});
        return;
    }
    // A frame left by an earlier sibling is used again; EndNode has already emptied its children.
    m_frames[m_depth].previous = previous;
}

// frame must be the current one, because Cut adds the last leaf to m_frames[m_depth]. The forms
// are tried from the least new memory to the most: the lone child, the previous node, a replacing
// part, a new node.
CStoredPart::Ref CStoredPartWriter::Close(Frame& frame) {
    Cut();
    const std::vector<Ref>& children = frame.children;
    if (children.size() == 1)
        return children.front();
    if (frame.previous && SameChildren(**frame.previous, children))
        return *frame.previous;
    if (frame.previous) {
        if (Ref replacing = CStoredPart::Replacing(*frame.previous, children))
            return replacing;
    }
    return CStoredPart::Node(children.data(), children.size());
}

// Needs a matching BeginNode, as m_depth is lowered without a check. The returned part is the one
// added to the parent.
CStoredPart::Ref CStoredPartWriter::EndNode() {
    Ref node = Close(m_frames[m_depth]);
    m_frames[m_depth].children.clear();
    --m_depth;
    m_frames[m_depth].children.push_back(node);
    return node;
}

// mark is a child count taken earlier in this same frame and must not exceed the present count.
// The children also stay in the frame.
CStoredPart::Ref CStoredPartWriter::PartsSince(size_t mark) {
    Cut();
    const std::vector<Ref>& children = m_frames[m_depth].children;
    if (children.size() == mark)
        return CStoredPart::Leaf(nullptr, 0);
    // Group keeps even a single child wrapped. If that child is a node, AppendParts then adds it
    // as it is and does not take it apart.
    return CStoredPart::Group(children.data() + mark, children.size() - mark);
}

// Every BeginNode must have been ended by now, so that Close works on the root frame.
CStoredPart::Ref CStoredPartWriter::Finish() {
    Ref whole = Close(m_frames.front());
    m_frames.front().children.clear();
    return whole;
}
