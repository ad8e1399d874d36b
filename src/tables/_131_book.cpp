#include "tables/_131_book.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_131_book, 10, _131_book_COLUMNS)
