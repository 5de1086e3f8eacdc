#include "list.h"

static int depth(const node_t *n)
{
  return n ? 1 + depth(n->next) : 0;
}

void slow_lock(const node_t *n)
{
  (void)depth(n);
}

int node_count(const node_t *n)
{
  LOCK(n);  /* node_count in a comment is no use */
  return n ? 1 + node_count(n->next) : 0;
}
