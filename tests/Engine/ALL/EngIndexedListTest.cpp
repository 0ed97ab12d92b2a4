// The growable list of data entries: growth, removal, access and sorting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngIndexedList.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::StderrOf;

namespace {

// Exercises a growable list that holds data blocks of given sizes, either as its own copies or as
// borrowed pointers. The tests fill a list, change it, and read the values back by index, mostly
// through AllInts, which calls IntAt for each entry. IntAt records a failure when the data is
// missing or not int sized, and gives -999 for missing data so that the comparison fails too.
// Refused calls are judged by their return value and by the text caught from stderr while they
// run.
int IntAt(EngIndexedList& list, int index) {
  int size = 0;
  void* data = list.GetEntryData(index, &size);
  EXPECT_NE(data, nullptr) << index;
  EXPECT_EQ(size, static_cast<int>(sizeof(int))) << index;
  return data ? *static_cast<int*>(data) : -999;
}

std::vector<int> AllInts(EngIndexedList& list) {
  std::vector<int> values;
  for (int i = 0; i < list.GetNumEntries(); i++) values.push_back(IntAt(list, i));
  return values;
}

// A list of owned int entries with the given values.
struct IntList {
  // Every add must return its own position, so the tests can take index i to hold values[i].
  explicit IntList(std::vector<int> values, int grow_step = 64) : list(grow_step) {
    for (size_t i = 0; i < values.size(); i++) EXPECT_EQ(list.AddEntry(&values[i], sizeof(int)), static_cast<int>(i));
  }
  EngIndexedList list;
};

TEST(EngIndexedList, GrowsByTheStepKeepingIndices) {
  EngIndexedList list;
  EXPECT_EQ(list.GetNumEntries(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
  // Entries 0 to 63 fill the first block of 64 exactly; the 65th entry, at index 64, raises the
  // capacity to 128.
  for (int i = 0; i < 64; i++) ASSERT_EQ(list.AddEntry(&i, sizeof(i)), i);
  EXPECT_EQ(list.GetCapacity(), 64);
  int v = 64;
  EXPECT_EQ(list.AddEntry(&v, sizeof(v)), 64);
  EXPECT_EQ(list.GetCapacity(), 128);
  EXPECT_EQ(list.GetNumEntries(), 65);
  // Reads everything again after the growth, since a moved array must still give each value at its
  // old index.
  for (int i = 0; i < 65; i++) EXPECT_EQ(IntAt(list, i), i);
}

TEST(EngIndexedList, GrowStepDefaultsTo64WhenNotPositive) {
  struct Case {
    int grow_step;
    int capacity_after_one;
  };
  // Steps 0 and -5 fall back to 64, while 3 and 1 are used as given and show up directly as the
  // first capacity.
  const Case cases[] = {{0, 64}, {-5, 64}, {3, 3}, {1, 1}};
  for (const Case& c : cases) {
    EngIndexedList list(c.grow_step);
    int v = 1;
    list.AddEntry(&v, sizeof(v));
    EXPECT_EQ(list.GetCapacity(), c.capacity_after_one) << c.grow_step;
  }
  // With a step of 3 the fourth value no longer fits, so the capacity goes from 3 to 6.
  IntList small({1, 2, 3, 4}, 3);
  EXPECT_EQ(small.list.GetCapacity(), 6);
  EXPECT_EQ(AllInts(small.list), (std::vector<int>{1, 2, 3, 4}));
}

TEST(EngIndexedList, AddingCopiesBorrowsOrZeroFills) {
  EngIndexedList owned;
  char text[] = "original";
  ASSERT_EQ(owned.AddEntry(text, sizeof(text)), 0);
  // Changing the source after the add shows that the list keeps its own copy: the stored text must
  // still begin with 'o'.
  text[0] = 'X';
  int size = 0;
  char* stored = static_cast<char*>(owned.GetEntryData(0, &size));
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored, text);
  EXPECT_STREQ(stored, "original");
  EXPECT_EQ(size, static_cast<int>(sizeof(text)));

  ASSERT_EQ(owned.AddEmptyEntry(16), 1);
  unsigned char* zeros = static_cast<unsigned char*>(owned.GetEntryData(1, &size));
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(size, 16);
  for (int i = 0; i < 16; i++) EXPECT_EQ(zeros[i], 0);

  EngIndexedList borrowed;
  // AddEntryP takes the address of a pointer to the data, not the data pointer itself. The entry
  // then refers to the caller's memory, which must outlive its use in the list.
  void* p = text;
  ASSERT_EQ(borrowed.AddEntryP(&p, 4), 0);
  EXPECT_EQ(borrowed.GetEntryData(0, &size), static_cast<void*>(text));
  EXPECT_EQ(size, 4);
  borrowed.RemoveAllEntries();  // must not free `text` (the sanitizer would object)
  EXPECT_EQ(text[1], 'r');
}

TEST(EngIndexedList, AddRefusesBadSizes) {
  EngIndexedList list;
  int v = 1;
  void* p = &v;
  std::string log = StderrOf([&] {
    EXPECT_EQ(list.AddEntry(&v, 0), -1);
    EXPECT_EQ(list.AddEntryP(&p, -1), -1);
    EXPECT_EQ(list.AddEmptyEntry(0), -1);
  });
  EXPECT_TRUE(Has(log, "Data size not ok")) << log;
  EXPECT_EQ(list.GetNumEntries(), 0);
}

TEST(EngIndexedList, EntryWithoutDataIsReportedOnAccess) {
  EngIndexedList list;
  // A null source with a positive size is accepted and takes an index. The missing data shows when
  // the entry is read: the result is null and the size is set to 0, replacing the 5 put there
  // beforehand.
  ASSERT_EQ(list.AddEntry(nullptr, 8), 0);
  EXPECT_EQ(list.GetNumEntries(), 1);
  int size = 5;
  std::string log = StderrOf([&] { EXPECT_EQ(list.GetEntryData(0, &size), nullptr); });
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(Has(log, "No data at index 0")) << log;
}

TEST(EngIndexedList, RemovingShiftsLaterEntriesDown) {
  struct Case {
    int remove;
    std::vector<int> left;
  };
  // Removing index 1 from {10, 20, 30} moves 30 from index 2 to 1. Any index a caller holds for a
  // later entry is therefore off by one after a removal.
  const Case cases[] = {{0, {20, 30}}, {1, {10, 30}}, {2, {10, 20}}};
  for (const Case& c : cases) {
    IntList l({10, 20, 30});
    EXPECT_EQ(l.list.RemoveEntry(c.remove), 1);
    EXPECT_EQ(l.list.GetNumEntries(), 2);
    EXPECT_EQ(AllInts(l.list), c.left) << "removed " << c.remove;
    // The capacity stays at 64 while entries remain, so the next add lands at index 2 without
    // growing.
    EXPECT_EQ(l.list.GetCapacity(), 64);
    int v = 40;
    EXPECT_EQ(l.list.AddEntry(&v, sizeof(v)), 2);  // the freed slot is reused
  }
}

TEST(EngIndexedList, RemovingTheOnlyEntryFreesTheArray) {
  IntList l({7});
  // Taking out the last remaining entry also drops the capacity to 0. A further removal then
  // reports that there is no list, rather than a bad index, and the next add has to allocate
  // again.
  EXPECT_EQ(l.list.RemoveEntry(0), 1);
  EXPECT_EQ(l.list.GetNumEntries(), 0);
  EXPECT_EQ(l.list.GetCapacity(), 0);
  std::string log = StderrOf([&] { EXPECT_EQ(l.list.RemoveEntry(0), 0); });
  EXPECT_TRUE(Has(log, "No list.")) << log;
  int v = 8;
  EXPECT_EQ(l.list.AddEntry(&v, sizeof(v)), 0);
  EXPECT_EQ(IntAt(l.list, 0), 8);
}

TEST(EngIndexedList, RemoveRefusesBadIndicesAndMixedLists) {
  IntList l({1, 2, 3});
  std::string log = StderrOf([&] {
    // Three entries make 0 to 2 valid, so 3 is the first index past the end. The message gives the
    // index and the count.
    EXPECT_EQ(l.list.RemoveEntry(3), 0);
    EXPECT_EQ(l.list.RemoveEntry(-1), 0);
  });
  EXPECT_TRUE(Has(log, "Bad num 3 (3).")) << log;
  EXPECT_TRUE(Has(log, "Bad num -1 (3).")) << log;

  int borrowed = 99;
  void* p = &borrowed;
  // One borrowed entry among owned ones makes the list mixed. Removal is then refused for the
  // owned entry 0 as well as for the borrowed entry 3, and all four values stay.
  ASSERT_EQ(l.list.AddEntryP(&p, sizeof(borrowed)), 3);
  log = StderrOf([&] {
    EXPECT_EQ(l.list.RemoveEntry(0), 0);
    EXPECT_EQ(l.list.RemoveEntry(3), 0);
  });
  EXPECT_TRUE(Has(log, "Not implemented for mixed type lists.")) << log;
  EXPECT_EQ(AllInts(l.list), (std::vector<int>{1, 2, 3, 99}));
}

TEST(EngIndexedList, RemovingFromABorrowedListLeavesTheDataAlone) {
  int values[3] = {1, 2, 3};
  EngIndexedList list;
  for (int& v : values) {
    // The pointer variable ends with each pass, so the list must keep the address it holds, not
    // the address of the variable.
    void* p = &v;
    list.AddEntryP(&p, sizeof(v));
  }
  EXPECT_EQ(list.RemoveEntry(0), 1);
  // The size output may be null when the caller doesn't need it.
  EXPECT_EQ(list.GetEntryData(0, nullptr), static_cast<void*>(&values[1]));
  EXPECT_EQ(list.GetEntryData(1, nullptr), static_cast<void*>(&values[2]));
  EXPECT_EQ(values[0], 1);
}

TEST(EngIndexedList, GetEntryDataReportsBadIndices) {
  IntList l({1, 2});
  int size = 5;
  std::string log = StderrOf([&] {
    EXPECT_EQ(l.list.GetEntryData(5, &size), nullptr);
    EXPECT_EQ(l.list.GetEntryData(-1, nullptr), nullptr);
  });
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(Has(log, "Entry does not exist (5, 2)")) << log;
  EXPECT_TRUE(Has(log, "Entry does not exist (-1, 2)")) << log;
  // For a valid index the quick accessor must return the very same pointer as the checked one.
  EXPECT_EQ(l.list.GetEntryDataQuick(1), l.list.GetEntryData(1, nullptr));
}

TEST(EngIndexedList, CopyEntryDataRefusesASmallerDestination) {
  EngIndexedList list;
  const char text[] = "twelve bytes";  // 13 with the terminator
  ASSERT_EQ(list.AddEntry(text, sizeof(text)), 0);

  char exact[sizeof(text)];
  EXPECT_EQ(list.CopyEntryData(0, sizeof(exact), exact), 1);
  EXPECT_STREQ(exact, text);

  char bigger[32];
  memset(bigger, '#', sizeof(bigger));
  // Just the entry's 13 bytes are written; byte 13 of the larger buffer keeps its '#'.
  EXPECT_EQ(list.CopyEntryData(0, sizeof(bigger), bigger), 1);
  EXPECT_STREQ(bigger, text);
  EXPECT_EQ(bigger[sizeof(text)], '#');

  char small[8];
  memset(small, '#', sizeof(small));
  // Room for 8 bytes is less than the 13 needed, so nothing is copied, not even the part that
  // would fit.
  std::string log = StderrOf([&] { EXPECT_EQ(list.CopyEntryData(0, sizeof(small), small), 0); });
  EXPECT_EQ(std::string(small, sizeof(small)), std::string(8, '#'));
  EXPECT_FALSE(log.empty());

  log = StderrOf([&] {
    EXPECT_EQ(list.CopyEntryData(9, sizeof(bigger), bigger), 0);
    EXPECT_EQ(list.CopyEntryData(0, sizeof(bigger), nullptr), 0);
  });
  EXPECT_TRUE(Has(log, "Entry does not exits (9, 1)")) << log;
}

TEST(EngIndexedList, OverwriteEntryDataOnlyForOwnedEntriesOfTheSameSize) {
  IntList l({1});
  int borrowed = 5;
  void* p = &borrowed;
  // Entry 0 of this list is a copy of the value and entry 1 points at the variable itself.
  EngIndexedList mixed;
  mixed.AddEntry(&borrowed, sizeof(borrowed));
  mixed.AddEntryP(&p, sizeof(borrowed));

  int v = 42;
  EXPECT_EQ(l.list.OverwriteEntryData(0, &v, sizeof(v)), 1);
  EXPECT_EQ(IntAt(l.list, 0), 42);

  struct Case {
    EngIndexedList* list;
    int index;
    void* data;
    int size;
    const char* message;
  };
  short wrong = 0;
  // Each row breaks one condition: an index past the end, no data, a size other than the stored
  // one, and an entry whose memory the list did not create.
  const Case cases[] = {
      {&l.list, 1, &v, sizeof(v), "Entry does not exits (1, 1)"},
      {&l.list, 0, nullptr, sizeof(v), "No data passed in"},
      {&l.list, 0, &wrong, sizeof(wrong), "Size not ok (can be updated to re-alloc if desired)"},
      {&mixed, 1, &v, sizeof(v), "Did not create the data memory 1"},
  };
  for (const Case& c : cases) {
    std::string log = StderrOf([&] { EXPECT_EQ(c.list->OverwriteEntryData(c.index, c.data, c.size), 0); });
    EXPECT_TRUE(Has(log, c.message)) << c.message << ": " << log;
  }
  EXPECT_EQ(IntAt(l.list, 0), 42);
  EXPECT_EQ(borrowed, 5);
}

TEST(EngIndexedList, DoesEntryDataExistFindsTheFirstEqualEntry) {
  IntList l({4, 5, 4});
  // The preset 77 is no valid position here, so reading 0 afterwards proves that the index was
  // written.
  int index = 77;
  int v = 4;
  EXPECT_EQ(l.list.DoesEntryDataExist(&v, sizeof(v), &index), 1);
  EXPECT_EQ(index, 0);
  v = 5;
  EXPECT_EQ(l.list.DoesEntryDataExist(&v, sizeof(v), &index), 1);
  EXPECT_EQ(index, 1);
  v = 6;
  EXPECT_EQ(l.list.DoesEntryDataExist(&v, sizeof(v), &index), 0);
  short s = 4;
  EXPECT_EQ(l.list.DoesEntryDataExist(&s, sizeof(s), &index), 0);  // sizes must match too
  EXPECT_EQ(l.list.DoesEntryDataExist(nullptr, sizeof(v), &index), 0);
  EngIndexedList empty;
  EXPECT_EQ(empty.DoesEntryDataExist(&v, sizeof(v), &index), 0);
}

// The sort hands over pointers to its elements, not to the data, so both must be translated first;
// the 1 asks for a message if data is missing. Subtracting the two comparisons gives -1, 0 or 1
// and can't overflow as x - y could.
int CompareInts(const void* a, const void* b) {
  const int* x = static_cast<const int*>(EngIndexedList_GetDataFromSortPointer(a, 1));
  const int* y = static_cast<const int*>(EngIndexedList_GetDataFromSortPointer(b, 1));
  return (*x > *y) - (*x < *y);
}

TEST(EngIndexedList, SortOrdersEntriesThroughElementPointers) {
  IntList l({5, -3, 9, 0, 5, 2});
  l.list.Sort(CompareInts);
  EXPECT_EQ(AllInts(l.list), (std::vector<int>{-3, 0, 2, 5, 5, 9}));

  IntList one({1});
  one.list.Sort(CompareInts);  // fewer than two: nothing to do
  EXPECT_EQ(AllInts(one.list), (std::vector<int>{1}));
}

// The first sort pointer a comparison received.
const void* seen_sort_pointer = nullptr;

// Keeps a sort pointer for use after the sort, as one is handed out only to a comparison.
// Returning 0 treats all entries as equal, so their missing data is never read.
int RememberSortPointer(const void* a, const void*) {
  if (!seen_sort_pointer) seen_sort_pointer = a;
  return 0;
}

TEST(EngIndexedList, SortPointerWithoutDataGivesNull) {
  EngIndexedList list;
  list.AddEntry(nullptr, 4);
  // Two entries are needed, because a shorter list is not sorted and the comparison would not run.
  list.AddEntry(nullptr, 4);
  seen_sort_pointer = nullptr;
  list.Sort(RememberSortPointer);
  ASSERT_NE(seen_sort_pointer, nullptr);
  std::string log =
      StderrOf([] { EXPECT_EQ(EngIndexedList_GetDataFromSortPointer(seen_sort_pointer, 1), nullptr); });
  EXPECT_TRUE(Has(log, "No data")) << log;
  log = StderrOf([] { EXPECT_EQ(EngIndexedList_GetDataFromSortPointer(seen_sort_pointer, 0), nullptr); });
  EXPECT_EQ(log, "");
  EXPECT_EQ(EngIndexedList_GetDataFromSortPointer(nullptr, 0), nullptr);
}

TEST(EngIndexedList, RemoveAllEntriesEmptiesAndAllowsReuse) {
  IntList l({1, 2, 3});
  EXPECT_EQ(l.list.RemoveAllEntries(), 1);
  EXPECT_EQ(l.list.GetNumEntries(), 0);
  EXPECT_EQ(l.list.GetCapacity(), 0);
  // Exit succeeds on a list that is already empty, and the list still accepts entries afterwards,
  // starting again at index 0.
  EXPECT_EQ(l.list.Exit(), 1);
  int v = 3;
  EXPECT_EQ(l.list.AddEntry(&v, sizeof(v)), 0);
}

}  // namespace
