/* A block comment
   over two lines */
int twice(int x)  // doubles
{
  return x * 2;  /* no overflow check */
}
