// Makes an empty object of a type code before its record is read.
#pragma once
#include <memory>

class CArchive;
class CItem;

// A new item of the class behind the code (its row in ItemTypes.cpp), with its constructor
// defaults; null for codes without a class made here (39 stored files, 42 masters, 47
// pictures, and anything outside 1..46). The caller owns the result.
CItem* CreateItem(int type);

// Reads one item of a list, as lists of items write it: its type code, then its record,
// which begins with the code again. A code without a class, or a record whose code differs
// from the one before it, is damage (CArchiveException): the item read would be saved under
// a code whose class reads another record, and the saved project would not open.
std::unique_ptr<CItem> ReadTypedItem(CArchive& ar, int version);
