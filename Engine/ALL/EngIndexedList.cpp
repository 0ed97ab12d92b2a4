// A growable list of data entries, indexed 0 to count - 1 in adding order.
//
// The list holds an array of pointers to small element records; the array
// grows by the grow step whenever it is full. An element either owns a copy
// of its data (freed with the element) or borrows a pointer that the list
// never frees.
#include "EngIndexedList.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"

namespace {

const char* const kTag = "EngIndexedList";
const int kDefaultGrowStep = 64;

}  // namespace

// A grow step of 0 or less falls back to 64, because a step of 0 would give the first add an array
// with no room. The array itself is not allocated until that first add.
EngIndexedList::EngIndexedList(int grow_step_wanted)
    : entries(nullptr), count(0), capacity(0), grow_step(grow_step_wanted > 0 ? grow_step_wanted : kDefaultGrowStep) {}

// Frees the records and the owned data. Memory behind borrowed entries stays with whoever supplied
// it.
EngIndexedList::~EngIndexedList() { RemoveAllEntries(); }

int EngIndexedList::AddEntry(const void* data, int size) { return DoAdd(data, nullptr, size, 0); }

int EngIndexedList::AddEntryP(void** pdata, int size) { return DoAdd(nullptr, pdata, size, 0); }

int EngIndexedList::AddEmptyEntry(int size) { return DoAdd(nullptr, nullptr, size, 1); }

// The three add methods differ only in the arguments they pass here: data means copy it, pdata
// means borrow the pointer, and empty means own a zeroed block. Returns the new index, or -1 with
// count unchanged. With none of the three, as when AddEntry gets a null data, an entry is still
// added, but with null data, size 0 and not owned.
int EngIndexedList::DoAdd(const void* data, void** pdata, int size, char empty) {
  if (data && pdata) {
    DebugErrorAlt(ENG_FUNC, "Parameters not ok");
    return -1;
  }
  if (size <= 0) {
    DebugErrorAlt(ENG_FUNC, "Data size not ok");
    return -1;
  }

  if (!entries) {
    entries = static_cast<EngIndexedListElement**>(
        EngMalloc(static_cast<size_t>(grow_step) * sizeof(EngIndexedListElement*), kTag, 1));
    if (!entries) {
      DebugErrorAlt(ENG_FUNC, "No memory(1)");
      return -1;
    }
    capacity = grow_step;
  } else if (count >= capacity) {
    // The larger array is filled before the old one is freed, so a failed allocation leaves the
    // list usable. With a step of 64, the 65th add finds count and capacity both 64, allocates 128
    // slots and copies 64 pointers. The records themselves do not move.
    EngIndexedListElement** bigger = nullptr;
    // Written as a subtraction so that the test cannot overflow; adding first could exceed
    // INT_MAX.
    if (capacity <= INT_MAX - grow_step) {
      int new_capacity = capacity + grow_step;
      bigger = static_cast<EngIndexedListElement**>(
          EngMalloc(static_cast<size_t>(new_capacity) * sizeof(EngIndexedListElement*), kTag, 1));
      if (bigger) {
        memcpy(bigger, entries, static_cast<size_t>(capacity) * sizeof(EngIndexedListElement*));
        EngFree(entries, 1, kTag);
        entries = bigger;
        capacity = new_capacity;
      }
    }
    if (!bigger) {
      DebugErrorAlt(ENG_FUNC, "No memory(2)");
      return -1;
    }
  }

  // The slot at count must be null. Overwriting a record left there would lose the only pointer to
  // it, so the add is refused.
  if (entries[count]) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return -1;
  }

  EngIndexedListElement* element =
      static_cast<EngIndexedListElement*>(EngMalloc(sizeof(EngIndexedListElement), kTag, 1));
  if (!element) {
    DebugErrorAlt(ENG_FUNC, "No memory for element");
    return -1;
  }
  if (data || empty) {
    element->data = EngMalloc(static_cast<size_t>(size), kTag, 0);
    if (!element->data) {
      DebugErrorAlt(ENG_FUNC, "No memory for element data");
      // The record is not in the array yet, so it has to be freed here or it would leak.
      EngFree(element, 1, kTag);
      return -1;
    }
    if (data)
      memcpy(element->data, data, static_cast<size_t>(size));
    else
      memset(element->data, 0, static_cast<size_t>(size));
    element->size = size;
    element->owned = 1;
  } else if (pdata) {
    // The pointer is read once, now. If the caller later changes its own variable, the entry keeps
    // the old address.
    element->data = *pdata;
    element->size = size;
    element->owned = 0;
  } else {
    element->data = nullptr;
    element->size = 0;
    element->owned = 0;
  }

  entries[count] = element;
  // The old count is the index of the new entry: the first add returns 0 and leaves count at 1.
  return count++;
}

// Frees the entry's data if owned, then closes the gap, so the indexes of later entries drop by
// one. Returns 1, or 0 with nothing changed when the index is bad or the list mixes owned and
// borrowed entries.
char EngIndexedList::RemoveEntry(int index) {
  if (!entries) {
    DebugErrorAlt(ENG_FUNC, "No list.");
    return 0;
  }
  if (index < 0 || index >= count) {
    DebugErrorAlt(ENG_FUNC, "Bad num %d (%d).", index, count);
    return 0;
  }
  // Each entry's owned flag is compared with the first one's before anything is freed, so a
  // refusal leaves the list intact. Entries without data count as not owned here.
  if (count >= 2) {
    EngInt8 first_owned = entries[0] ? entries[0]->owned : 0;
    for (int i = 1; i < count; i++) {
      EngInt8 owned = entries[i] ? entries[i]->owned : 0;
      if (owned != first_owned) {
        DebugErrorAlt(ENG_FUNC, "Not implemented for mixed type lists.");
        return 0;
      }
    }
  }

  EngIndexedListElement* element = entries[index];
  if (element) {
    // Clearing the fields after the free matters when this is the sole entry: RemoveAllEntries
    // below then sees owned 0 and does not free the data twice.
    if (element->owned == 1) EngFree(element->data, 0, kTag);
    element->data = nullptr;
    element->size = 0;
    element->owned = 0;
  }

  if (count == 1) return RemoveAllEntries();

  // Later entries move down by one index; the last record goes.
  for (int i = index; i < count - 1; i++) {
    // The record contents are copied, not the array's pointers. Removing index 1 of 4 copies
    // record 2 into 1 and record 3 into 2, then frees record 3.
    if (entries[i] && entries[i + 1]) *entries[i] = *entries[i + 1];
  }
  // Only the record is freed. Its data pointer now belongs to the record before it, or was already
  // released above if the last entry was the one removed.
  EngFree(entries[count - 1], 0, kTag);
  // DoAdd needs a null slot at count, and this slot becomes that one after the decrement.
  entries[count - 1] = nullptr;
  count--;
  return 1;
}

// Returns the list to its newly constructed state, grow step kept, so it can be filled again.
// Calling it on an empty list does no harm.
char EngIndexedList::RemoveAllEntries() {
  if (entries) {
    // Runs to capacity rather than count, so a record in a slot past the last entry would be freed
    // too.
    for (int i = 0; i < capacity; i++) {
      EngIndexedListElement* element = entries[i];
      if (!element) continue;
      if (element->owned == 1)
        EngFree(element->data, 0, kTag);
      else if (element->owned != 0)
        DebugErrorAlt(ENG_FUNC, "Problem in element data.");
      EngFree(element, 0, kTag);
      entries[i] = nullptr;
    }
    EngFree(entries, 0, kTag);
  }
  entries = nullptr;
  count = 0;
  capacity = 0;
  return 1;
}

char EngIndexedList::Exit() { return RemoveAllEntries(); }

int EngIndexedList::GetNumEntries() const { return entries ? count : 0; }

// Hands out the stored pointer, not a copy. Owned data must not be freed by the caller, and the
// pointer is dead once the entry is removed. On failure the size is 0, so it can be used without a
// separate check.
void* EngIndexedList::GetEntryData(int index, int* size) {
  if (size) *size = 0;
  if (!entries || index < 0 || index >= count) {
    DebugErrorAlt(ENG_FUNC, "Entry does not exist (%ld, %ld)", static_cast<long>(index), static_cast<long>(count));
    return nullptr;
  }
  EngIndexedListElement* element = entries[index];
  if (!element) {
    DebugErrorAlt(ENG_FUNC, "No element at index %ld", static_cast<long>(index));
    return nullptr;
  }
  if (!element->data) {
    DebugErrorAlt(ENG_FUNC, "No data at index %ld", static_cast<long>(index));
    return nullptr;
  }
  if (size) *size = element->size;
  return element->data;
}

// All or nothing: a 16-byte entry with a dst_size of 12 returns 0 and leaves dst untouched.
char EngIndexedList::CopyEntryData(int index, int dst_size, void* dst) {
  if (!entries || index < 0 || index >= count) {
    DebugErrorAlt(ENG_FUNC, "Entry does not exits (%ld, %ld)", static_cast<long>(index), static_cast<long>(count));
    return 0;
  }
  if (!dst) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  EngIndexedListElement* element = entries[index];
  if (!element || !element->data || element->size <= 0) {
    DebugErrorAlt(ENG_FUNC, "No data at index %ld", static_cast<long>(index));
    return 0;
  }
  // The destination must hold the whole entry.
  if (element->size > dst_size) {
    DebugErrorAlt(ENG_FUNC, "Entry too large for destination (%ld > %ld)", static_cast<long>(element->size),
                  static_cast<long>(dst_size));
    return 0;
  }
  memcpy(dst, element->data, static_cast<size_t>(element->size));
  return 1;
}

// Works only on owned entries and only with exactly the stored size, since the block is never
// reallocated. Borrowed memory is not written through the list.
char EngIndexedList::OverwriteEntryData(int index, void* data, int size) {
  if (!entries || index < 0 || index >= count) {
    DebugErrorAlt(ENG_FUNC, "Entry does not exits (%ld, %ld)", static_cast<long>(index), static_cast<long>(count));
    return 0;
  }
  if (!data) {
    DebugErrorAlt(ENG_FUNC, "No data passed in");
    return 0;
  }
  EngIndexedListElement* element = entries[index];
  if (!element || element->owned != 1 || !element->data) {
    DebugErrorAlt(ENG_FUNC, "Did not create the data memory %ld", static_cast<long>(index));
    return 0;
  }
  if (element->size != size) {
    DebugErrorAlt(ENG_FUNC, "Size not ok (can be updated to re-alloc if desired)");
    return 0;
  }
  // memmove allows the source to overlap the entry's own block, for example a pointer obtained
  // from GetEntryData.
  memmove(element->data, data, static_cast<size_t>(size));
  return 1;
}

// A linear search by content that gives the lowest matching index, or -1 in index when there is
// none.
char EngIndexedList::DoesEntryDataExist(void* data, int size, int* index) {
  if (index) *index = -1;
  if (!data || !entries || count <= 0 || size <= 0) return 0;
  for (int i = 0; i < count; i++) {
    EngIndexedListElement* element = entries[i];
    // Sizes must agree before the bytes are compared; otherwise memcmp could read past the end of
    // a shorter entry.
    if (!element || !element->data || element->size != size) continue;
    if (memcmp(element->data, data, static_cast<size_t>(size)) == 0) {
      if (index) *index = i;
      return 1;
    }
  }
  return 0;
}

// Reorders the array's pointers, so indexes obtained earlier may refer to other entries
// afterwards, while data pointers stay valid. qsort does not promise to keep equal entries in
// their previous order.
void EngIndexedList::Sort(int (*cmp)(const void*, const void*)) {
  if (!entries || !cmp || count < 2) return;
  qsort(entries, static_cast<size_t>(count), sizeof(EngIndexedListElement*), cmp);
}

void* EngIndexedList_GetDataFromSortPointer(const void* p, char complain) {
  // qsort passes the address of an array slot, and the slot holds a pointer to the record, hence
  // the extra dereference before the data can be reached.
  const EngIndexedListElement* element = p ? *static_cast<EngIndexedListElement* const*>(p) : nullptr;
  if (!element || !element->data || element->size <= 0) {
    if (complain) DebugErrorAlt(ENG_FUNC, "No data");
    return nullptr;
  }
  return element->data;
}
