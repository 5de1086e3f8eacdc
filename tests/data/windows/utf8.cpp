int main(void)
{
  /* é ü € 😀 and 日本語 */
  return 0;
}
