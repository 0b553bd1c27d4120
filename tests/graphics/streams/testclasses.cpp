/*
 * Registers both classes by stream name with their build functions, during static initialization.
 */
#include "streamtest.h"

static TStreamableClass RegTLeaf("TLeaf", TLeaf::build, StreamableDelta<TLeaf>());
static TStreamableClass RegTNode("TNode", TNode::build, StreamableDelta<TNode>());
