// Live acquisition in the graph window: frames, the record around them and
// the temporary log.
#include "ui/graph/KsWinGraph.h"

int TKsWin_Graph::mfRecvPressInData(const unsigned char*, int)
{
    return 1;
}

void TKsWin_Graph::mfRecvLocation(const unsigned char*, int) {}

int TKsWin_Graph::mfFrameBit(unsigned char, int)
{
    return 0;
}

int TKsWin_Graph::mfFrameValue(const unsigned char*, int, bool)
{
    return 0;
}

void TKsWin_Graph::mfBeginLog(int&) {}

int TKsWin_Graph::mfStartRecord(int buttonState)
{
    return buttonState == 1 ? 1 : -1;
}

void TKsWin_Graph::mfOpenRecord() {}

void TKsWin_Graph::mfWriteLogLine(int) {}

void TKsWin_Graph::mfEndPile() {}

void TKsWin_Graph::mfSaveInterruptedPile() {}
