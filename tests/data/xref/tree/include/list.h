/* A list of nodes. */
#ifndef LIST_H
#define LIST_H

struct node {
  int value;
  struct node *next;
};

/* node_t and struct node are one type, so either spelling fits the functions below. */
typedef struct node node_t;

#ifdef USE_FAST_LOCK
#define LOCK(n) fast_lock(n)
#else
#define LOCK(n) slow_lock(n)
#endif

extern int node_count(const node_t *n);
void slow_lock(const node_t *n);

#endif
