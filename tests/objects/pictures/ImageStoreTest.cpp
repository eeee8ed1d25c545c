/*
 * Checks how picture files are described, copied to private temporary files and passed between
 * stores through an archive. A test writes a source file, adds it to a store, and follows the
 * returned id to the entry, its info and its copy. For the archive side, StoreBytes and LoadBytes
 * turn an entry into plain bytes and back, so that a record can also be built by hand, cut short
 * or patched before it is loaded. The tests share no store or entry, so they can run in any order.
 */
#include "ImageFixtures.h"

#include "documents/document/IkoDoc.h"
#include "objects/pictures/ImageStore.h"
#include "objects/pictures/PictureObject.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

using namespace vzxtest;

namespace {

// An entry without a private copy gives an empty path, which counts here as a missing file.
bool Exists(const CString& path) {
    return !path.IsEmpty() && QFile::exists(path.ToQString());
}

Bytes FileBytes(const CString& path) {
    QFile file(path.ToQString());
    file.open(QIODevice::ReadOnly);
    return ToBytes(file.readAll());
}

// A stored entry as a peer would send it, with the given id, extension and bytes.
Bytes EntryRecord(const CString& id, const CString& extension, const Bytes& bytes) {
    // After the id come the fields in the order InfoStoredLayout checks: four 32-bit words, two
    // strings, a byte and a 32-bit word. The byte count appears twice, once among those words and
    // once directly before the data.
    return StoreBytes([&](CArchive& ar) {
        ar << id << DWORD(1) << DWORD(2) << int(bytes.size()) << int(18) << CString(u"photo")
           << extension << BYTE(4) << DWORD(0);
        ar << int(bytes.size());
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    });
}

} // namespace

TEST(ImageStore, FileInfoFromPathAndChecksum) {
    const CString five = WriteTempFile({1, 2, 3, 4, 5}, "five.PNG");
    const CImageFileInfo info(five);
    EXPECT_EQ(info.GetKind(), 18);
    EXPECT_EQ(info.GetName(), CString(u"five"));
    EXPECT_EQ(info.GetExtension(), CString(u".PNG"));
    EXPECT_EQ(info.GetSize(), 5);
    // The first four bytes are summed as one little-endian word, 0x04030201, and the byte left
    // over is added by its own value, 5.
    EXPECT_EQ(info.GetChecksum(), 0x04030201u + 5u);

    // Byte 8188 is in word 2047, the last of 2048, and byte 8192 starts word 2048. The sum is
    // therefore 1 + 2 = 3; counting one word more would give 10.
    Bytes big(9000, 0);
    big[0] = 1;
    big[8188] = 2; // last word that counts
    big[8192] = 7; // past the first 2048 words
    const CImageFileInfo bigInfo(WriteTempFile(big, "big.bmp"));
    EXPECT_EQ(bigInfo.GetChecksum(), 3u);

    // Kind 0 marks both a file that exists but has no picture extension and a picture name with no
    // file behind it.
    const CImageFileInfo notImage(WriteTempFile({1}, "note.txt"));
    EXPECT_EQ(notImage.GetKind(), 0);
    EXPECT_TRUE(notImage.GetName().IsEmpty());
    EXPECT_EQ(CImageFileInfo(u"/no/such/file.png").GetKind(), 0);
}

TEST(ImageStore, InfoStoredLayout) {
    CImageFileInfo info;
    // An empty string is stored as the Unicode marker FF FE FF followed by a length of 0, so it
    // still takes four bytes.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { info.Store(ar); });
    EXPECT_EQ(Hex(bytes), Hex(Cat({Le32(0),
                                   Le32(0),
                                   Le32(0),
                                   Le32(0),
                                   {0xFF, 0xFE, 0xFF, 0},
                                   {0xFF, 0xFE, 0xFF, 0},
                                   {4},
                                   Le32(0)})));
}

TEST(ImageStore, AddFindAndPrivateCopies) {
    const CString source = WriteTempFile(MakePng(), "sample.png");
    CImageStore store;
    const CString a = store.AddImage(source, u"");
    // Adding the same source again with an empty id makes a second entry with its own id and its
    // own file; equal content is not shared.
    const CString b = store.AddImage(source, u"");
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.GetLength(), 36);
    const CString pathA = store.GetTempFilePath(a);
    const CString pathB = store.GetTempFilePath(b);
    EXPECT_NE(pathA, pathB);
    EXPECT_TRUE(Exists(pathA));
    EXPECT_EQ(FileBytes(pathA), MakePng());
    EXPECT_NE(pathA.Find(CString(u"/Iko") + a + u"-"), -1);
    EXPECT_EQ(pathA.Right(4), CString(u".png"));

    EXPECT_EQ(store.AddImage(u"/elsewhere.png", a), a); // a stored id: nothing added
    EXPECT_EQ(store.GetCount(), 2);
    // An id that is not stored yet is kept as the id of the new entry instead of being replaced by
    // a generated one.
    EXPECT_EQ(store.AddImage(source, u"given-id"), CString(u"given-id"));

    CString upper = a;
    upper.MakeUpper();
    EXPECT_EQ(store.FindEntry(upper), nullptr); // ids compare case-sensitively
    EXPECT_EQ(store.FindInfo(u"none"), nullptr);
    EXPECT_TRUE(store.GetTempFilePath(u"none").IsEmpty());
    // Marking an unknown id must change nothing, so the first entry is still unused afterwards.
    store.MarkUsed(u"none");
    store.MarkUsed(b);
    EXPECT_FALSE(store.FindEntry(a)->IsUsed());
    EXPECT_TRUE(store.FindEntry(b)->IsUsed());

    CImageFileInfo* info = store.FindInfo(a);
    ASSERT_NE(info->GetPicture(), nullptr);
    EXPECT_EQ(info->GetPictureSize(), CSize(4, 2));
}

TEST(ImageStore, MissingOrNonImageSourceGivesEntryWithoutCopy) {
    CImageStore store;
    // Starts as TRUE so that the FALSE below proves AddImage wrote the result.
    BOOL copied = TRUE;
    const CString id = store.AddImage(u"/no/such/picture.png", u"", &copied);
    EXPECT_FALSE(copied);
    ASSERT_NE(store.FindEntry(id), nullptr);
    EXPECT_EQ(store.FindInfo(id)->GetKind(), 0);
    EXPECT_TRUE(store.GetTempFilePath(id).IsEmpty());
    // Even without a copy the info gives a picture object, of size 1 x 1, so this call can be made
    // without a null check.
    EXPECT_EQ(store.FindInfo(id)->GetPicture()->GetSize(), CSize(1, 1));
    // Storing an entry without a private copy fails with the file exception.
    EXPECT_THROW(StoreBytes([&](CArchive& ar) { store.FindEntry(id)->Store(ar, 1); }),
                 CFileException);
}

// A picture already decoded from the source is taken instead of decoding the private copy
// again, but only by an entry that made its copy and holds no picture: an entry without a copy
// stays a missing picture.
TEST(ImageStore, ADecodedPictureIsTakenOnlyWithAPrivateCopy) {
    const CString source = WriteTempFile(MakePng(), "decoded.png");
    const auto decoded = [&] {
        auto picture = std::make_unique<CPictureObject>();
        picture->Load(source);
        return picture;
    };
    CImageStore store;
    CImageFileInfo* copied = store.FindInfo(store.AddImage(source, u""));
    auto first = decoded();
    // The address is kept before the move empties the pointer. Finding the same address later
    // shows that the object itself was adopted, not copied or decoded again.
    const CPictureObject* taken = first.get();
    copied->TakePicture(std::move(first));
    EXPECT_EQ(copied->GetPicture(), taken);
    EXPECT_EQ(copied->GetPictureSize(), CSize(4, 2));
    // This second picture is another object, so an unchanged address shows that the first one was
    // not replaced.
    copied->TakePicture(decoded());
    EXPECT_EQ(copied->GetPicture(), taken);

    CImageFileInfo* missing = store.FindInfo(store.AddImage(u"/no/such/picture.png", u""));
    missing->TakePicture(decoded());
    EXPECT_FALSE(missing->GetPicture()->IsLoaded());
    EXPECT_EQ(missing->GetPictureSize(), CSize(1, 1));
}

TEST(ImageStore, EntryTravelsToAnotherStore) {
    const CString source = WriteTempFile(MakeJpeg(), "travel.JPG");
    CImageStore sender;
    const CString id = sender.AddImage(source, u"");
    const Bytes record = StoreBytes([&](CArchive& ar) { sender.FindEntry(id)->Store(ar, 2); });

    CImageStore receiver;
    auto entry = std::make_unique<CImageStoreEntry>();
    LoadBytes(record, [&](CArchive& ar) { entry->Load(ar, 2); });
    EXPECT_EQ(entry->GetId(), id);
    EXPECT_EQ(entry->GetInfo().GetExtension(), CString(u".JPG"));
    // Loading writes a new file for the receiving entry: the path differs from the sender's while
    // the bytes are equal.
    EXPECT_NE(entry->GetTempFilePath(), sender.GetTempFilePath(id));
    EXPECT_EQ(FileBytes(entry->GetTempFilePath()), MakeJpeg());
    EXPECT_EQ(entry->GetInfo().GetPicture()->GetSize(), CSize(64, 32));
}

TEST(ImageStore, RefusesUnsafeReceivedEntries) {
    struct Case {
        const char16_t* id;
        const char16_t* extension;
    };
    const Case cases[] = {
        {u"../../etc/x", u".png"}, {u"a/b", u".png"},           {u"", u".png"},
        {u"ok-id", u".sh"},        {u"ok-id", u".png/../x"},    {u"ok-id", u""},
        {u"ok-id", u".exe"},       {u"id with space", u".png"},
    };
    // The id and the extension both become part of the temporary file's name, so separators,
    // spaces, empty values and unlisted extensions must be refused. A new entry per case keeps one
    // result from hiding another.
    for (const Case& c : cases) {
        CImageStoreEntry entry;
        const Bytes record = EntryRecord(c.id, c.extension, {1, 2, 3});
        try {
            LoadBytes(record, [&](CArchive& ar) { entry.Load(ar, 1); });
            ADD_FAILURE() << CString(c.id).ToUtf8() << " " << CString(c.extension).ToUtf8();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
        // A refused record must leave neither an id nor a file path behind in the entry.
        EXPECT_TRUE(entry.GetId().IsEmpty());
        EXPECT_TRUE(entry.GetTempFilePath().IsEmpty());
    }
    // Extensions of any letter case from the accepted list are fine.
    CImageStoreEntry entry;
    LoadBytes(EntryRecord(u"Good_Id-1", u".Gif", {1, 2, 3}),
              [&](CArchive& ar) { entry.Load(ar, 1); });
    EXPECT_EQ(FileBytes(entry.GetTempFilePath()), Bytes({1, 2, 3}));
}

TEST(ImageStore, RefusesTruncatedAndNegativeLengths) {
    Bytes record = EntryRecord(u"abc", u".png", {1, 2, 3, 4});
    // The length still says 4 but three bytes remain, so the read runs into the end of the
    // archive.
    const Bytes cut(record.begin(), record.end() - 1);
    CImageStoreEntry entry;
    try {
        LoadBytes(cut, [&](CArchive& ar) { entry.Load(ar, 1); });
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The length word sits just before the four bytes.
    record[record.size() - 5] = 0x80;
    // The length is little-endian, so the byte five from the end is its highest one. Setting it to
    // 0x80 turns 4 into 0x80000004, a negative int, which is reported as a bad index and not as
    // the end of the file.
    try {
        LoadBytes(record, [&](CArchive& ar) { entry.Load(ar, 1); });
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    EXPECT_TRUE(entry.GetId().IsEmpty());
}

TEST(ImageStore, DocumentDeletesItsFiles) {
    const CString source = WriteTempFile(MakeBmp(), "doc.bmp");
    CString path;
    {
        // The block ends the document's life before the checks below; the path is kept outside it
        // because the store goes with the document.
        CIkoDoc doc;
        ASSERT_NE(doc.GetImageStore(), nullptr);
        const CString id = doc.GetImageStore()->AddImage(source, u"");
        path = doc.GetImageStore()->GetTempFilePath(id);
        EXPECT_TRUE(Exists(path));
    }
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(source));

    CImageStoreEntry entry;
    LoadBytes(EntryRecord(u"gone", u".png", {9}), [&](CArchive& ar) { entry.Load(ar, 1); });
    const CString loaded = entry.GetTempFilePath();
    // Deleting the file also clears the info, so the name "photo" from the record is gone
    // afterwards.
    entry.DeleteTempFile();
    EXPECT_FALSE(Exists(loaded));
    EXPECT_TRUE(entry.GetInfo().GetName().IsEmpty());
}
