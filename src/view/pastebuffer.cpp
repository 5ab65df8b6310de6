#include "view/pastebuffer.h"

PasteBuffer::PasteBuffer(View *view)
    : m_view(view)
{}

// Pasting into tables fills the buffer; until then it holds nothing.
bool PasteBuffer::hasPendingValues() const
{
    return false;
}

void PasteBuffer::pasteNext() {}

void PasteBuffer::clear()
{
    m_target = nullptr;
}
