// CStoredPart: an unchangeable stretch of a stored form, either bytes of its own (a leaf) or a
// run of parts (a node) whose bytes are their children's in order. A stored form kept as parts
// shares with another the parts that hold the same bytes, so two forms that differ in a few
// small records share everything else. A node may also be an earlier node with some of its
// children replaced wherever they occur: a table row moved down is the row as it was with its
// position's parts replaced. A part is one allocation with its bytes, child references or
// replacements behind its head, and counts its references itself: a large table's undo steps
// hold many thousands of parts each. Parts are made and released on one thread.
//
// CStoredPartWriter writes a form through an archive and cuts it into parts where its caller
// says. It takes over the parts of an earlier form at the same places where their bytes come
// out alike, and makes one leaf of the small leaves with the same bytes within one form (the
// row position that every cell of a row stores).
#pragma once

#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CStoredPart {
public:
    // A counted reference to a part (or none).
    class Ref {
    public:
        Ref() = default;
        Ref(const Ref& other) : m_part(other.m_part) { Hold(); }
        Ref(Ref&& other) noexcept : m_part(std::exchange(other.m_part, nullptr)) {}
        Ref& operator=(Ref other) noexcept {
            std::swap(m_part, other.m_part);
            return *this;
        }
        ~Ref() { Release(); }

        const CStoredPart* get() const { return m_part; }
        const CStoredPart* operator->() const { return m_part; }
        const CStoredPart& operator*() const { return *m_part; }
        explicit operator bool() const { return m_part != nullptr; }
        bool operator==(const Ref& other) const { return m_part == other.m_part; }
        void reset() { Ref().swap(*this); }
        void swap(Ref& other) noexcept { std::swap(m_part, other.m_part); }

    private:
        friend class CStoredPart;
        explicit Ref(CStoredPart* part) : m_part(part) {}
        void Hold() const {
            if (m_part)
                ++m_part->m_refs;
        }
        void Release();

        CStoredPart* m_part = nullptr;
    };

    static Ref Leaf(const BYTE* bytes, size_t size);
    // A node of the children in order; a single child stands for itself, none for an empty
    // leaf.
    static Ref Node(const Ref* children, size_t count);
    // A node of the children in order even when there is one.
    static Ref Group(const Ref* children, size_t count);
    // The node of the children in order, made as the earlier node with each part of it in
    // from replaced by the same part of to wherever that leaves it; none when it does not.
    static Ref Replacing(const Ref& earlier, const std::vector<Ref>& children);

    CStoredPart(const CStoredPart&) = delete;
    CStoredPart& operator=(const CStoredPart&) = delete;

    size_t GetSize() const { return m_size; }
    bool IsLeaf() const { return m_kind == Kind::leaf; }
    // A leaf's bytes.
    const BYTE* GetBytes() const { return reinterpret_cast<const BYTE*>(this + 1); }
    size_t GetChildCount() const { return m_count; }
    const Ref& GetChild(size_t index) const;
    // All the bytes in order.
    std::vector<BYTE> Flatten() const;
    // Whether the two hold the same bytes, however they are cut.
    static bool SameBytes(const Ref& a, const Ref& b);
    // The memory the part holds (heads, bytes and child references), leaving out the parts
    // already in counted and adding the others to it.
    size_t CountHeld(std::set<const CStoredPart*>& counted) const;

private:
    enum class Kind : uint8_t { leaf, node, replacing };
    // What a replacing node holds behind its head: the earlier node and its replacements.
    struct Replacements {
        Ref earlier;
        uint32_t count;
    };
    struct Replacement {
        const CStoredPart* from;
        Ref to;
    };

    CStoredPart(Kind kind, size_t size, uint32_t count)
        : m_size(size), m_count(count), m_kind(kind) {}
    ~CStoredPart() = default;
    static Ref Allocate(Kind kind, size_t size, uint32_t count, size_t extra);
    void Destroy();
    void CopyTo(BYTE* out) const;
    const Ref* Children() const { return reinterpret_cast<const Ref*>(this + 1); }
    const Replacements& GetReplacements() const {
        return *reinterpret_cast<const Replacements*>(this + 1);
    }
    const Replacement* ReplacementList() const {
        return reinterpret_cast<const Replacement*>(&GetReplacements() + 1);
    }

    size_t m_size;
    uint32_t m_count;
    uint32_t m_refs = 0;
    Kind m_kind;
    // How many replacing nodes lead from this one to a node of its own children.
    uint8_t m_depth = 0;
};

class CStoredPartWriter {
public:
    using Ref = CStoredPart::Ref;

    // previous: an earlier form written the same way, whose parts are taken over where the
    // same place comes out with the same bytes; none when there is none.
    explicit CStoredPartWriter(Ref previous);
    CStoredPartWriter(const CStoredPartWriter&) = delete;
    CStoredPartWriter& operator=(const CStoredPartWriter&) = delete;

    CArchive& Archive() { return m_archive; }
    // Ends the bytes written since the last part as a leaf of their own (nothing when nothing
    // was written).
    void Cut();
    // Appends a part written before, after the bytes written since the last part; the
    // children of one made by PartsSince go in one by one.
    void Append(const Ref& part);
    void AppendParts(const Ref& parts);
    // The parts from BeginNode to EndNode make one node, which EndNode returns.
    void BeginNode();
    Ref EndNode();
    // Where the next part of the node being written goes, and a node of the parts written
    // there since (after the bytes written since the last part), which stay in place: for a
    // caller that keeps a run of parts to append it again with AppendParts.
    size_t Mark() const { return m_frames[m_depth].children.size(); }
    Ref PartsSince(size_t mark);
    // The whole form: every part written, as one node.
    Ref Finish();

private:
    struct Frame {
        std::vector<Ref> children;
        // The earlier form's part at this place, or null.
        const Ref* previous;
    };
    // The earlier form's part at the place the next part takes.
    const Ref* PreviousAtNext() const;
    // The frame's parts as one, after the bytes written since the last part.
    Ref Close(Frame& frame);

    CMemFile m_file;
    CArchive m_archive;
    Ref m_previous;
    // The frames of the nodes being written, the outermost first, up to m_depth; those past it
    // keep their lists' room for the next nodes as deep, so that a node costs no allocation.
    std::vector<Frame> m_frames;
    size_t m_depth = 0;
    // The small leaves made in this form, by their bytes.
    std::unordered_map<std::string, Ref> m_small;
};
