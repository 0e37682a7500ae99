/*
 * Stops the compile when a fixed-size entry would run past the end of its byte image.
 */
#include "compiler/records/can_family_input.h"

#include "compiler/core/compile_error.h"
#include "project/schema/project_schema.h"
#include "ground/xml_reader.h"

void Check_Room(const Byte_Image& image, int pos, int entry_size, const QString& file_name, int file_rows, int written)
{
    // The test subtracts pos from the size instead of adding entry_size to pos, so a large pos
    // cannot overflow; with a size of 100, pos 90 and entry_size 16 it throws because 16 > 10.
    if (pos < 0 || entry_size > image.Size() - pos)
        throw Compile_Error(Too_Many_Rows_Message(file_name, file_rows, written));
}
