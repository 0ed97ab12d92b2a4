// A growable list of data entries, indexed 0 to count - 1 in adding order.
// An entry either owns a copy of its data or borrows a pointer.
#ifndef ENG_INDEXED_LIST_H
#define ENG_INDEXED_LIST_H

#include "EngTypes.h"

struct EngIndexedListElement {
  void* data;
  EngInt32 size;
  EngInt8 owned;
};

class EngIndexedList {
 public:
  explicit EngIndexedList(int grow_step = 64);
  ~EngIndexedList();

  int AddEntry(const void* data, int size);
  int AddEntryP(void** pdata, int size);
  int AddEmptyEntry(int size);
  char RemoveEntry(int index);
  char RemoveAllEntries();
  char Exit();

  int GetNumEntries() const;
  int GetNumEntriesQuick() const { return count; }
  int GetCapacity() const { return capacity; }
  void* GetEntryData(int index, int* size);
  void* GetEntryDataQuick(int index) { return entries[index]->data; }
  // Copies the entry's data into dst, which holds dst_size bytes.
  char CopyEntryData(int index, int dst_size, void* dst);
  char OverwriteEntryData(int index, void* data, int size);
  char DoesEntryDataExist(void* data, int size, int* index);
  void Sort(int (*cmp)(const void*, const void*));

 private:
  int DoAdd(const void* data, void** pdata, int size, char empty);

  EngIndexedListElement** entries;
  EngInt32 count;
  EngInt32 capacity;
  EngInt32 grow_step;
};

// Inside a Sort comparison: the data of the element the pointer points to.
void* EngIndexedList_GetDataFromSortPointer(const void* p, char complain);

#endif
